#include "platform/TraduzioniQt.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace platform
{
namespace
{

// Qt's texts that a language's older whole catalogue (qt_<code>.qm) leaves
// in English: the program's own words for them, from :/qt/<code>.tsv
// (context, text, translation on each line).
class Supplemento : public QTranslator
{
public:
    bool Carica(const QString& codice)
    {
        QFile file(QStringLiteral(":/qt/%1.tsv").arg(codice));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        while (!file.atEnd()) {
            QByteArray riga = file.readLine();
            if (riga.endsWith('\n'))
                riga.chop(1);
            // "\n" in a text stands for a line break.
            QList<QByteArray> campi = riga.split('\t');
            for (QByteArray& campo : campi)
                campo.replace("\\n", "\n");
            if (campi.size() == 3)
                testi_.insert({campi[0], campi[1]}, QString::fromUtf8(campi[2]));
        }
        return !testi_.isEmpty();
    }
    bool isEmpty() const override { return testi_.isEmpty(); }
    QString translate(const char* contesto, const char* testo, const char*, int) const override
    {
        return testi_.value({QByteArray(contesto), QByteArray(testo)});
    }

private:
    QHash<std::pair<QByteArray, QByteArray>, QString> testi_;
};

struct Installata {
    std::unique_ptr<QTranslator> traduttore;
    std::unique_ptr<Supplemento> supplemento;
    QString codice;
};

Installata& installata()
{
    static Installata i;
    return i;
}

} // namespace

QString CartellaTraduzioniQt()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool InstallaTraduzioniQt(const QString& codice)
{
    Installata& i = installata();
    if (i.traduttore && i.codice == codice)
        return true;
    if (i.traduttore) {
        QCoreApplication::removeTranslator(i.traduttore.get());
        i.traduttore.reset();
        i.codice.clear();
    }
    if (i.supplemento) {
        QCoreApplication::removeTranslator(i.supplemento.get());
        i.supplemento.reset();
    }
    // English is Qt's own language; only an exact file is taken, so that a
    // neighbouring language never stands in for the designer's.
    if (codice.isEmpty() || codice == QLatin1String("en"))
        return false;
    // qtbase_<code> where Qt has it; some languages have only the older
    // whole catalogue qt_<code> (Swedish), which leaves part of the file
    // dialog in English: the supplement gives those texts.
    auto traduttore = std::make_unique<QTranslator>();
    const struct {
        const char* nome;
        bool intero;
    } cataloghi[] = {{"qtbase_%1.qm", false}, {"qt_%1.qm", true}};
    bool caricato = false, intero = false;
    for (const auto& catalogo : cataloghi) {
        const QString file = CartellaTraduzioniQt() + QLatin1Char('/') +
                             QString::fromLatin1(catalogo.nome).arg(codice);
        if (QFileInfo::exists(file) && traduttore->load(file)) {
            caricato = true;
            intero = catalogo.intero;
            break;
        }
    }
    if (!caricato)
        return false;
    if (intero) {
        auto supplemento = std::make_unique<Supplemento>();
        if (supplemento->Carica(codice)) {
            QCoreApplication::installTranslator(supplemento.get());
            i.supplemento = std::move(supplemento);
        }
    }
    QCoreApplication::installTranslator(traduttore.get());
    i.traduttore = std::move(traduttore);
    i.codice = codice;
    return true;
}

QString LinguaTraduzioniQt()
{
    return installata().codice;
}

} // namespace platform
