#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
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
    QStringList trovati;
    int file = 0;
    for (QDirIterator it(radice, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString percorso = it.next();
        const QString relativo = QDir(radice).relativeFilePath(percorso);
        if (relativo.contains(QLatin1String("/generatore/"))) // build tools, not the program
            continue;
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << percorso.toStdString();
        trovati << Letterali(relativo, QString::fromUtf8(f.readAll()));
        ++file;
    }
    EXPECT_GT(file, 100);
    EXPECT_TRUE(trovati.isEmpty()) << trovati.join("\n").toStdString();
}
