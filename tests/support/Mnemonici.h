#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport
{

// The Alt mnemonic of a menu caption ("" when it has none or more than one;
// "&&" is a literal ampersand).
inline QString Mnemonico(const QString& testo)
{
    QString trovato;
    int quanti = 0;
    for (int i = 0; i + 1 < testo.size(); ++i) {
        if (testo[i] != '&')
            continue;
        if (testo[i + 1] == '&') {
            ++i;
            continue;
        }
        ++quanti;
        trovato = testo[i + 1].toLower();
    }
    return quanti == 1 && trovato[0].isLetterOrNumber() ? trovato : QString();
}

// What is wrong with the mnemonics of one menu's captions: a caption without
// one, or two captions with the same one. Empty when all is well.
inline QStringList ProblemiMnemonici(const QStringList& voci)
{
    QStringList problemi;
    QStringList usati;
    for (const QString& voce : voci) {
        const QString m = Mnemonico(voce);
        if (m.isEmpty())
            problemi << QStringLiteral("no mnemonic: ") + voce;
        else if (usati.contains(m))
            problemi << QStringLiteral("mnemonic '%1' twice: %2").arg(m, voce);
        usati << m;
    }
    return problemi;
}

} // namespace testsupport
