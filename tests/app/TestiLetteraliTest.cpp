#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

// Every text the program shows comes from the string table: the sources
// hand no literal words to a message box, a caption, a tooltip or a title.
namespace
{

QString CartellaSorgenti()
{
    return QDir::cleanPath(testsupport::CartellaFixture() + QStringLiteral("/../../src"));
}

// Texts the string table does not hold, each with its reason.
const struct {
    const char* file;  // relative to src/
    const char* testo; // nullptr: the whole file
} kAmmessi[] = {
    // The about window keeps its fixed Italian texts (it is not translated).
    {"app/mAbout.cpp", nullptr},
    // The product's name on the start-up picture.
    {"app/mLogo.cpp", "Kestrel Vane"},
    // The design caption of the bar's title, replaced by the host's CaptionTitle.
    {"ui/buttonbar/sdBarEX.cpp", "Modelli"},
};

bool Ammesso(const QString& file, const QString& testo)
{
    for (const auto& a : kAmmessi)
        if (file == QLatin1String(a.file) &&
            (!a.testo || testo.contains(QString::fromUtf8(a.testo))))
            return true;
    return false;
}

// A literal with words in it: two letters in a row once tags, format
// placeholders and units are taken out.
bool HaParole(QString testo)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression unita(QStringLiteral(R"(\b(daPa|kg|dm|mm|m|s|h|W|x|OK)\b)"));
    static const QRegularExpression parola(QStringLiteral(R"(\p{L}{2,})"));
    testo.remove(tag).remove(unita);
    return parola.match(testo).hasMatch();
}

// A call that shows its first argument, or a control made with its caption,
// given a string literal; group 1 is the object (when named), 2 the literal.
const QRegularExpression& Chiamata()
{
    static const QRegularExpression r(QStringLiteral(
        R"re((?:([\w\[\]\.]+)\s*(?:->|\.)\s*)?)re"
        R"re((?:MsgBox|InputBox|setText|setToolTip|setWindowTitle|setTitle|)re"
        R"re(setLabelText|setPlaceholderText|setStatusTip|showMessage|ScriviPrompt|)re"
        R"re(setTabText|addAction|addMenu)\(\s*)re"
        R"re((?:QStringLiteral|QString::fromUtf8|QString::fromLatin1|QLatin1String|)re"
        R"re(QString|tr)?\(?\s*"((?:[^"\\]|\\.)*)")re"));
    return r;
}

const QRegularExpression& Controllo()
{
    static const QRegularExpression r(
        QStringLiteral(R"re((?:([\w\[\]\.]+)\s*=\s*)?new\s+Q(?:Label|PushButton|CheckBox|)re"
                       R"re(RadioButton|GroupBox|ToolButton|Action)\(\s*)re"
                       R"re((?:QStringLiteral|QString::fromUtf8|QLatin1String|tr)?\(?\s*)re"
                       R"re("((?:[^"\\]|\\.)*)")re"));
    return r;
}

// A file dialog made with its title.
const QRegularExpression& DialogoFile()
{
    static const QRegularExpression r(
        QStringLiteral(R"re(()QFileDialog\s+\w+\([^,;]+,\s*(?:QStringLiteral|tr)?\(?\s*)re"
                       R"re("((?:[^"\\]|\\.)*)")re"));
    return r;
}

// What a source file shows as literal words: "file: text" for each.
QStringList Letterali(const QString& relativo, const QString& sorgente)
{
    QStringList r;
    if (sorgente.contains(QLatin1String("TestoProprio(")))
        r << relativo + QStringLiteral(": TestoProprio");
    for (const QRegularExpression* e : {&Chiamata(), &Controllo(), &DialogoFile()}) {
        for (auto it = e->globalMatch(sorgente); it.hasNext();) {
            const auto m = it.next();
            const QString oggetto = m.captured(1);
            const QString testo = m.captured(2);
            if (!HaParole(testo) || Ammesso(relativo, testo))
                continue;
            // A design caption that the window's translation replaces by its key.
            if (!oggetto.isEmpty() && sorgente.contains(QRegularExpression(
                                          QStringLiteral(R"(ImpostaChiave\(\s*%1\s*,\s*[1-9])")
                                              .arg(QRegularExpression::escape(oggetto)))))
                continue;
            r << relativo + QStringLiteral(": ") + testo;
        }
    }
    return r;
}

// A text given twice, in Italian and in English, side by side: a pair of
// literal phrases in braces, or a choice on the Italian interface.
QStringList Coppie(const QString& relativo, const QString& sorgente)
{
    static const QRegularExpression coppia(
        QStringLiteral(R"re(\{\s*"((?:[^"\\]|\\.)*)"\s*,\s*"((?:[^"\\]|\\.)*)"\s*\})re"));
    static const QRegularExpression frase(QStringLiteral(R"(\p{L}{2,}\s+\p{L}{2,})"));
    static const QRegularExpression scelta(QStringLiteral(R"(LINGUA\s*[=!]=\s*0\s*\?)"));
    QStringList r;
    for (auto it = coppia.globalMatch(sorgente); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).contains(frase) && m.captured(2).contains(frase))
            r << relativo + QStringLiteral(": ") + m.captured(1) + QStringLiteral(" / ") +
                     m.captured(2);
    }
    if (sorgente.contains(scelta))
        r << relativo + QStringLiteral(": a text chosen on the Italian interface");
    return r;
}

// The program's own controls below the string table: their captions are
// keys that the window's translation replaces. The folders below them (db,
// engine, platform) ask for a failure's words by number.
bool SottoLaTabella(const QString& relativo)
{
    return relativo.startsWith(QLatin1String("ui/"));
}

// Failures of the program's own calls, not of the designer's data or of
// the system: the box's standard text tells what failed, the cause names
// the call for whoever looks into the fault.
const struct {
    const char* file;
    const char* testo;
} kGuastiInterni[] = {
    {"app/TabellaStringhe.cpp", "Impossibile trovare la risorsa"}, // the table lacks the message
    {"app/GestioneLavori.cpp", "Nessuna finestra di progetto"},
    {"app/DatabaseProgetto.cpp", "Tabella sconosciuta"},
    {"app/ConversioneLavoro.cpp", "Tipo di campo non valido"},
    {"app/ConversioneLavoro.cpp", "Un contatore non si aggiunge"},
    {"app/ConversioneLavoro.cpp", "La tabella %1 esiste già"},
    {"app/ConversioneLavoro.cpp", "Tabella non prevista"},
    {"sizing/mDatiZona.cpp", "SetDataZone non impostato"},
    {"sizing/mDatiCalidoraneComandi.cpp", "nessuna impaginazione strisce"},
    {"sizing/ArchivioCalidorane.cpp", "Lingua %1 non valida"},
    {"project/LinguaProgetto.cpp", "Lingua non valida"},
    {"network/CalcolaRete.cpp", "A network tree is missing"},
    {"network/TrattiDalNodo.cpp", "Segment position"},
    {"canvas/RigheEdificio.cpp", "The drawings could not be made anew"},
    {"project/EstensioneMancante.cpp", "not available, the subsystem"}, // not installed at start
    {"db/DataControl.cpp", "Il controllo dati non è stato aggiornato"}, // used before Refresh
    {"db/Database.cpp", "Transazione già aperta"},
    {"db/CacheIstruzioni.cpp", "Connessione SQLite non disponibile"}, // not the SQLite driver
    {"engine/DrawingEngine.cpp", "no graphic database is selected"},
    {"engine/UscitaDisegno.cpp", "no graphic database is selected"},
};

bool GuastoInterno(const QString& file, const QString& testo)
{
    for (const auto& g : kGuastiInterni)
        if (file == QLatin1String(g.file) && testo.contains(QString::fromUtf8(g.testo)))
            return true;
    return false;
}

// The messages a lower folder asks for by number: number -> the call's
// text as written, its English fallback (adjacent literals joined).
QList<std::pair<int, QString>> Ricadute(const QString& sorgente)
{
    static const QRegularExpression chiamata(
        QStringLiteral(R"re(TestoMessaggio\(\s*(\d+)\s*,\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re"));
    QList<std::pair<int, QString>> r;
    for (auto it = chiamata.globalMatch(sorgente); it.hasNext();) {
        const auto m = it.next();
        r.append({m.captured(1).toInt(), m.captured(2)});
    }
    return r;
}

// The text of literals joined as the compiler joins them.
QString Uniti(const QString& letterali)
{
    static const QRegularExpression letterale(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QString r;
    for (auto it = letterale.globalMatch(letterali); it.hasNext();)
        r += it.next().captured(1);
    return r;
}

// The calls that raise a failure or warn with the words given to them, by
// name, each with the positions of the arguments whose words it shows (none
// listed: every argument).
using Chiamate = QHash<QString, QList<int>>;

const Chiamate& ChiamateDiBase()
{
    static const Chiamate r{{QStringLiteral("Errore"), {}},
                            {QStringLiteral("ErrorePianoDxf"), {}},
                            {QStringLiteral("Avvisa"), {}},
                            {QStringLiteral("Controlla"), {}},
                            {QStringLiteral("SollevaErrore"), {}}};
    return r;
}

// The index of the bracket that closes the one at `aperta`, past quoted
// texts; -1 when there is none.
qsizetype Chiusa(const QString& sorgente, qsizetype aperta)
{
    const QChar apre = sorgente[aperta];
    const QChar chiude = apre == '(' ? ')' : '}';
    int livello = 0;
    for (qsizetype i = aperta; i < sorgente.size(); ++i) {
        const QChar c = sorgente[i];
        if (c == '"' || c == '\'') {
            for (++i; i < sorgente.size() && sorgente[i] != c; ++i)
                if (sorgente[i] == '\\')
                    ++i;
        } else if (c == apre) {
            ++livello;
        } else if (c == chiude && --livello == 0) {
            return i;
        }
    }
    return -1;
}

// The arguments of the call whose parenthesis opens at `aperta`, split at
// the commas of its own level.
QStringList Argomenti(const QString& sorgente, qsizetype aperta)
{
    const qsizetype chiusa = Chiusa(sorgente, aperta);
    QStringList r;
    if (chiusa < 0)
        return r;
    qsizetype inizio = aperta + 1;
    for (qsizetype i = inizio; i < chiusa; ++i) {
        const QChar c = sorgente[i];
        if (c == '(' || c == '{' || c == '"' || c == '\'')
            i = c == '(' || c == '{' ? Chiusa(sorgente, i) : [&] {
                qsizetype j = i + 1;
                for (; j < chiusa && sorgente[j] != c; ++j)
                    if (sorgente[j] == '\\')
                        ++j;
                return j;
            }();
        else if (c == ',') {
            r << sorgente.mid(inizio, i - inizio);
            inizio = i + 1;
        }
        if (i < 0)
            return r;
    }
    r << sorgente.mid(inizio, chiusa - inizio);
    return r;
}

QRegularExpression ChiamataDi(const QStringList& nomi)
{
    return QRegularExpression(QStringLiteral(R"(\b(%1)\s*\()").arg(nomi.join('|')));
}

// True when the argument is the parameter's text itself, or fills the place
// of a literal sentence: "descrizione", "QLatin1String(cosa)",
// "QStringLiteral("Il %1 manca").arg(cosa)". A name or a path put into a
// text that comes from the table is data, not words; so is one that fills a
// text only a programming fault can raise.
bool Inoltra(const QString& relativo, const QString& argomento, const QString& parametro)
{
    static const QRegularExpression involucro(QStringLiteral(
        R"(^(?:(?:QString::fromUtf8|QString::fromLatin1|QLatin1String|QString|tr)\s*\(\s*)*)"
        R"((\w+)[\s)]*$)"));
    static const QRegularExpression modello(
        QStringLiteral(R"re(^\s*(?:(?:QStringLiteral|QString::fromUtf8|QString|tr)\s*\(\s*)?)re"
                       R"re("(?:[^"\\]|\\.)*"(?:\s*"(?:[^"\\]|\\.)*")*\s*\)?\s*\.arg\s*\()re"));
    if (involucro.match(argomento.trimmed()).captured(1) == parametro)
        return true;
    const auto m = modello.match(argomento);
    if (!m.hasMatch() || GuastoInterno(relativo, m.captured(0)))
        return false;
    const QRegularExpression parola(QStringLiteral("\\b%1\\b").arg(parametro));
    const QStringList riempie = Argomenti(argomento, m.capturedEnd() - 1);
    return std::any_of(riempie.begin(), riempie.end(),
                       [&](const QString& a) { return a.contains(parola); });
}

// The functions and named lambdas defined in a source that hand one of
// their text parameters on to a call of `chiamate` where it is shown, each
// with the positions of those parameters: "ControllaFinito(double v, const
// char* cosa)" that raises a failure describing `cosa` is one, at 1.
Chiamate Inoltri(const QString& relativo, QString sorgente, const Chiamate& chiamate)
{
    static const QRegularExpression commento(QStringLiteral(R"(\s//[^\n]*)"));
    static const QRegularExpression definizione(
        QStringLiteral(R"re(\b(\w+)\s*(?:=\s*\[[^\]]*\]\s*)?\(((?:[^()]|\([^()]*\))*)\)\s*)re"
                       R"re((?:const\s*|noexcept\s*|override\s*|mutable\s*|->\s*[\w:]+\s*)*\{)re"));
    static const QRegularExpression testo(
        QStringLiteral(R"(\b(?:QString|QStringView|QLatin1String|QByteArray|char)\b)"));
    static const QRegularExpression nomeParametro(QStringLiteral(R"((\w+)\s*(?:=.*)?$)"));
    static const QStringList parole{"if", "for", "while", "switch", "catch", "return"};
    sorgente.remove(commento);
    const QRegularExpression chiamata = ChiamataDi(chiamate.keys());
    Chiamate r;
    for (auto it = definizione.globalMatch(sorgente); it.hasNext();) {
        const auto d = it.next();
        const QString nome = d.captured(1);
        if (parole.contains(nome) || chiamate.contains(nome) || r.contains(nome))
            continue;
        const QStringList parametri = d.captured(2).split(',');
        const qsizetype fine = Chiusa(sorgente, d.capturedEnd() - 1);
        const QString corpo = sorgente.mid(d.capturedEnd() - 1, fine - d.capturedEnd() + 2);
        QList<int> posizioni;
        for (int p = 0; p < parametri.size(); ++p) {
            if (!parametri[p].contains(testo))
                continue;
            const QString nomeP = nomeParametro.match(parametri[p].trimmed()).captured(1);
            for (auto c = chiamata.globalMatch(corpo); c.hasNext() && !nomeP.isEmpty();) {
                const auto m = c.next();
                const QList<int> mostrati = chiamate.value(m.captured(1));
                const QStringList argomenti = Argomenti(corpo, m.capturedEnd() - 1);
                bool mostrato = false;
                for (int a = 0; a < argomenti.size() && !mostrato; ++a)
                    mostrato = (mostrati.isEmpty() || mostrati.contains(a)) &&
                               Inoltra(relativo, argomenti[a], nomeP);
                if (mostrato) {
                    posizioni << p;
                    break;
                }
            }
        }
        if (!posizioni.isEmpty())
            r.insert(nome, posizioni);
    }
    return r;
}

// The calls of each source whose words reach a failure's description or a
// message box: those of ChiamateDiBase() and, until none is added, every
// function that hands a text on to one of them or to a message box. A
// function named in a header is called by its name in every source; one
// only in a source file, in that file.
struct TutteChiamate {
    Chiamate globali;
    QHash<QString, Chiamate> locali;
    Chiamate Di(const QString& relativo) const
    {
        Chiamate r = ChiamateDiBase();
        r.insert(globali);
        r.insert(locali.value(relativo));
        return r;
    }
};

TutteChiamate TutteLeChiamate(const QList<std::pair<QString, QString>>& sorgenti)
{
    TutteChiamate r;
    for (bool nuove = true; nuove;) {
        nuove = false;
        for (const auto& [relativo, testo] : sorgenti) {
            Chiamate note = r.Di(relativo);
            note.insert(QStringLiteral("MsgBox"), {0, 3});
            note.insert(QStringLiteral("InputBox"), {0, 1});
            const Chiamate nuoveQui = Inoltri(relativo, testo, note);
            for (auto it = nuoveQui.begin(); it != nuoveQui.end(); ++it) {
                const QRegularExpression dichiarato(QStringLiteral(R"(\b%1\s*\()").arg(it.key()));
                const bool globale = std::any_of(sorgenti.begin(), sorgenti.end(),
                                                 [&](const std::pair<QString, QString>& s) {
                                                     return s.first.endsWith(QLatin1String(".h")) &&
                                                            s.second.contains(dichiarato);
                                                 });
                (globale ? r.globali : r.locali[relativo]).insert(it.key(), it.value());
                nuove = true;
            }
        }
    }
    return r;
}

// Literal words in the description of a failure the program raises, in a
// folder that reaches the string table, given to one of `chiamate` where it
// shows them. A name (a field read by its name, a settings key in capitals,
// a file extension) is not a text.
QStringList DescrizioniLetterali(const QString& relativo, QString sorgente,
                                 const Chiamate& chiamate = ChiamateDiBase())
{
    if (SottoLaTabella(relativo))
        return {};
    static const QRegularExpression commento(QStringLiteral(R"(\s//[^\n]*)"));
    static const QRegularExpression letterale(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    static const QRegularExpression nome(QStringLiteral(R"(^(?:[A-Z0-9_]+|\.\w+)$)"));
    sorgente.remove(commento);
    // The English a lower folder falls back on is the table's own text.
    for (const auto& [numero, inglese] : Ricadute(sorgente))
        sorgente.remove(inglese);
    QStringList r;
    for (auto it = ChiamataDi(chiamate.keys()).globalMatch(sorgente); it.hasNext();) {
        const auto c = it.next();
        const QList<int> mostrati = chiamate.value(c.captured(1));
        const QStringList argomenti = Argomenti(sorgente, c.capturedEnd() - 1);
        for (int a = 0; a < argomenti.size(); ++a) {
            if (!mostrati.isEmpty() && !mostrati.contains(a))
                continue;
            for (auto l = letterale.globalMatch(argomenti[a]); l.hasNext();) {
                const auto m = l.next();
                const QString testo = m.captured(1);
                const bool campo = argomenti[a].left(m.capturedStart()).trimmed().endsWith('[');
                if (HaParole(testo) && !campo && !testo.contains(nome) &&
                    !GuastoInterno(relativo, testo))
                    r << relativo + QStringLiteral(": ") + testo;
            }
        }
    }
    return r;
}

// Every source file of the program, as "relative path" -> text.
QList<std::pair<QString, QString>> Sorgenti()
{
    QList<std::pair<QString, QString>> r;
    const QString radice = CartellaSorgenti();
    for (QDirIterator it(radice, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString percorso = it.next();
        const QString relativo = QDir(radice).relativeFilePath(percorso);
        if (relativo.contains(QLatin1String("/generatore/"))) // build tools, not the program
            continue;
        QFile f(percorso);
        if (f.open(QIODevice::ReadOnly))
            r.append({relativo, QString::fromUtf8(f.readAll())});
        else
            ADD_FAILURE() << percorso.toStdString();
    }
    return r;
}

} // namespace

TEST(TestiLetterali, TheScanFindsWhatItLooksFor)
{
    // Made by hand: each line shows words the string table does not give.
    EXPECT_EQ(Letterali("x.cpp", R"(platform::MsgBox(QStringLiteral("Errore"));)").size(), 1);
    EXPECT_EQ(Letterali("x.cpp", R"(b->setToolTip(QStringLiteral("Cliccare due volte"));)").size(),
              1);
    EXPECT_EQ(Letterali("x.cpp", R"(auto* l = new QLabel(QStringLiteral("Nome:"), this);)").size(),
              1);
    EXPECT_EQ(Letterali("x.cpp", R"(return TestoProprio(a, b);)").size(), 1);
    EXPECT_EQ(
        Letterali("x.cpp", R"(QFileDialog d(this, QStringLiteral("Salva progetto"), c);)").size(),
        1);
    // Units, symbols, a key given to the control, a text from the table: none.
    EXPECT_TRUE(Letterali("x.cpp", R"(new QLabel(QStringLiteral("m  ( ≤"), this);)").isEmpty());
    EXPECT_TRUE(Letterali("x.cpp", R"(new QLabel(QStringLiteral("kg/h"), this);)").isEmpty());
    EXPECT_TRUE(Letterali("x.cpp", "ok = new QPushButton(QStringLiteral(\"OK\"));\n"
                                   "ImpostaChiave(ok, 6);")
                    .isEmpty());
    EXPECT_TRUE(Letterali("x.cpp", "l = new QLabel(QStringLiteral(\"Lingua:\"));\n"
                                   "ImpostaChiave(l, 164);")
                    .isEmpty());
    EXPECT_TRUE(Letterali("x.cpp", R"(platform::MsgBox(CaricaTesto(70));)").isEmpty());
}

TEST(TestiLetterali, TheProgramShowsNoTextOutsideTheStringTable)
{
    const QString radice = CartellaSorgenti();
    ASSERT_TRUE(QFileInfo(radice + QStringLiteral("/app/mMain.cpp")).isFile())
        << radice.toStdString();
    const auto sorgenti = Sorgenti();
    EXPECT_GT(sorgenti.size(), 100);
    QStringList trovati;
    for (const auto& [relativo, testo] : sorgenti)
        trovati << Letterali(relativo, testo);
    EXPECT_TRUE(trovati.isEmpty()) << trovati.join("\n").toStdString();
}

TEST(TestiLetterali, TheScanFindsItalianAndEnglishPairsAndWordsInFailures)
{
    // Made by hand: a pair table, a choice on the language, a failure told
    // in words; then a pair of names, a name, a table text, a lower folder.
    EXPECT_EQ(Coppie("x.cpp", R"({53, {"Impossibile trovare il file", "File not found"}},)").size(),
              1);
    EXPECT_EQ(Coppie("x.cpp", R"(return LINGUA == 0 ? a : b;)").size(), 1);
    EXPECT_EQ(DescrizioniLetterali(
                  "sizing/x.cpp",
                  R"(throw platform::Errore(5, QStringLiteral("Zona %1 non trovata").arg(id));)")
                  .size(),
              1);
    EXPECT_EQ(
        DescrizioniLetterali("app/x.cpp", "throw platform::Errore(6, \"Overflow\" + t);").size(),
        1);
    EXPECT_TRUE(Coppie("x.cpp", R"({"DatiTubi", "id_grafico"},)").isEmpty());
    EXPECT_TRUE(DescrizioniLetterali("app/x.cpp", "throw platform::Errore(13, CaricaTesto(885)"
                                                  ".arg(QStringLiteral(\"LINGUA\"), t));")
                    .isEmpty());
    EXPECT_TRUE(DescrizioniLetterali("app/x.cpp", "throw Errore(5, CaricaTesto(883).arg(id)); "
                                                  "// \"Zone %1 is missing\"")
                    .isEmpty());
    EXPECT_TRUE(DescrizioniLetterali("sizing/x.cpp", "return Errore(94, app::CaricaTesto(882)"
                                                     ".arg(campo, rs_[\"Modello\"].Testo()));")
                    .isEmpty());
    EXPECT_TRUE(DescrizioniLetterali("ui/x.cpp",
                                     R"(throw platform::Errore(5, QStringLiteral("Cannot read"));)")
                    .isEmpty());
    // The folders below the string table: literal words are found in what
    // they raise or warn of, the English fallback of a message asked for by
    // number is not.
    EXPECT_EQ(DescrizioniLetterali("engine/x.cpp",
                                   R"(throw platform::Errore(5, QStringLiteral("Cannot read"));)")
                  .size(),
              1);
    EXPECT_EQ(DescrizioniLetterali("db/x.cpp", "Errore(codici::CampoNonTrovato, "
                                               "QStringLiteral(\"Campo non trovato: %1\").arg(n));")
                  .size(),
              1);
    EXPECT_EQ(
        DescrizioniLetterali("db/x.cpp", R"(SollevaErrore(QStringLiteral("parametro %1").arg(n));)")
            .size(),
        1);
    EXPECT_EQ(DescrizioniLetterali("engine/x.cpp",
                                   "Controlla(ok, kFormato, QStringLiteral(\"%1 is not a \"\n"
                                   "\"graphic database\").arg(file));")
                  .size(),
              2);
    EXPECT_EQ(DescrizioniLetterali("platform/x.cpp",
                                   R"(throw Errore(5, QStringLiteral("Die Datei fehlt"));)")
                  .size(),
              1);
    EXPECT_TRUE(DescrizioniLetterali("db/x.cpp", "Errore(codici::CampoNonTrovato, "
                                                 "platform::TestoMessaggio(839, \"Field not "
                                                 "found: %1\").arg(n));")
                    .isEmpty());
    EXPECT_EQ(DescrizioniLetterali("engine/ImportaDxf.cpp",
                                   R"(throw platform::Errore(5, QStringLiteral("Cannot read"));)")
                  .size(),
              1);
    EXPECT_EQ(DescrizioniLetterali("engine/DrawingEngineSfondo.cpp",
                                   R"(Avvisa(f, 3, QStringLiteral("Some is not shown"), o);)")
                  .size(),
              1);
    EXPECT_TRUE(DescrizioniLetterali("engine/ImportaDxf.cpp",
                                     "throw platform::Errore(5, platform::TestoMessaggio(919, "
                                     "\"%1 cannot \"\n \"be read\").arg(f));")
                    .isEmpty());
}

// A message a lower folder asks for by number falls back on the English
// table's own text, so the engine alone speaks as the program in English.
TEST(TestiLetterali, TheEnglishFallbacksAreTheEnglishTable)
{
    QFile f(CartellaSorgenti() + QStringLiteral("/../resources/strings/en.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QHash<int, QString> inglese;
    for (const QString& riga : QString::fromUtf8(f.readAll()).split('\n'))
        if (const int tab = riga.indexOf('\t'); tab > 0)
            inglese.insert(riga.left(tab).toInt(), riga.mid(tab + 1));
    int viste = 0;
    for (const auto& [relativo, testo] : Sorgenti())
        for (const auto& [numero, letterali] : Ricadute(testo)) {
            ++viste;
            EXPECT_EQ(Uniti(letterali), inglese.value(numero, QStringLiteral("(missing)")))
                << relativo.toStdString() << " " << numero;
        }
    // The file writing's and the plan reading's failures, the database's
    // and the graphic database's.
    EXPECT_GE(viste, 45);
}

// No text in two languages in the code, and no failure described in literal
// words where the string table can be reached: the run-time library's
// standard texts and the causes the program gives are in the table.
TEST(TestiLetterali, NoItalianAndEnglishPairsAndNoFailureToldInLiteralWords)
{
    const auto sorgenti = Sorgenti();
    EXPECT_GT(sorgenti.size(), 100);
    const TutteChiamate chiamate = TutteLeChiamate(sorgenti);
    QStringList trovati;
    for (const auto& [relativo, testo] : sorgenti)
        trovati << Coppie(relativo, testo)
                << DescrizioniLetterali(relativo, testo, chiamate.Di(relativo));
    EXPECT_TRUE(trovati.isEmpty()) << trovati.join("\n").toStdString();
}

// The functions that hand their words on to a failure or a message box are
// found, in the program as in a made-up source, and the texts given to them
// are looked at.
TEST(TestiLetterali, TheScanFollowsTheWordsThroughTheProgramsOwnFunctions)
{
    // Made by hand: a failure of the caller's words, a check that names its
    // quantity in a sentence, a box through a lambda, a function that only
    // logs; a name handed on into a table's text is data.
    const QString sorgente = QStringLiteral(R"(
[[noreturn]] void Rifiuta(int numero, const QString& descrizione)
{
    throw Errore(numero, descrizione);
}
void ControllaFinito(double valore, const char* cosa)
{
    if (!std::isfinite(valore))
        Rifiuta(6, CaricaTesto(1002).arg(QLatin1String(cosa)));
}
void ControllaPositivo(double valore, const char* cosa, const QString& campo)
{
    if (valore < 0)
        Rifiuta(6, QStringLiteral("%1 negativa").arg(cosa) + CaricaTesto(5).arg(campo));
}
void Conta(int n, const QString& nome) { if (n < 0) qWarning() << nome; }
void f()
{
    auto avvisa = [&](const QString& testo) { platform::MsgBox(testo); };
    ControllaFinito(r.Resa, "la resa");
    ControllaPositivo(r.Portata, "la portata", "Portata");
    Rifiuta(5, QStringLiteral("Calcolo strisce: il DT è 0"));
    avvisa(QStringLiteral("File non trovato"));
    Conta(3, QStringLiteral("Zone contate"));
}
)");
    const QList<std::pair<QString, QString>> sorgenti{{QStringLiteral("sizing/x.cpp"), sorgente}};
    const TutteChiamate chiamate = TutteLeChiamate(sorgenti);
    Chiamate attese = ChiamateDiBase();
    attese.insert({{"Rifiuta", {1}}, {"avvisa", {0}}, {"ControllaPositivo", {1}}});
    EXPECT_EQ(chiamate.Di("sizing/x.cpp"), attese);
    EXPECT_EQ(chiamate.Di("sizing/y.cpp"), ChiamateDiBase()) << "local to its file";
    EXPECT_EQ(DescrizioniLetterali("sizing/x.cpp", sorgente, chiamate.Di("sizing/x.cpp")),
              (QStringList{"sizing/x.cpp: %1 negativa", "sizing/x.cpp: la portata",
                           "sizing/x.cpp: Calcolo strisce: il DT è 0",
                           "sizing/x.cpp: File non trovato"}));

    // In the program: the strip calculation's and the project exchange's.
    const TutteChiamate programma = TutteLeChiamate(Sorgenti());
    EXPECT_EQ(programma.Di("sizing/modCalcoli.cpp").value("Rifiuta"), QList<int>{1});
    EXPECT_EQ(programma.Di("app/ScambioProgetto.cpp").value("errore"), QList<int>{1});
}
