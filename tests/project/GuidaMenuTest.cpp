#include "ProgettoFixture.h"

#include "TestSupport.h"
#include "app/TabellaStringhe.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>

// The help describes the menus the project window has: every command of
// its File table is an item of the window's File menu, and every menu it
// describes is a menu of the window, in the help's language.
namespace
{

class GuidaMenu : public ProgettoFixture
{
protected:
    static QString Senza(QString t)
    {
        t.remove(QLatin1Char('&'));
        return t.remove(QStringLiteral("...")).trimmed();
    }
    // The captions of the window's menus and of the items of one of them.
    static QStringList Voci(QWidget* menu)
    {
        QStringList r;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                r << Senza(a->text());
        return r;
    }
};

} // namespace

TEST_F(GuidaMenu, TheHelpDescribesOnlyTheMenusAndFileCommandsTheWindowHas)
{
    const struct {
        const char* file;
        int lingua;
    } guide[] = {
        {"HelpIT", 0}, {"HelpGB", 1000}, {"HelpFR", 2000}, {"HelpES", 4000}, {"HelpRU", 8000}};
    for (const auto& g : guide) {
        SCOPED_TRACE(g.file);
        app::IMPOSTAZIONI.LINGUA = g.lingua;
        auto p = Apri(false);
        p->CambiaLingua();
        QStringList menu;
        for (QMenu* m : p->MenuBarra())
            menu << Senza(m->title());
        QMenu* file = nullptr;
        for (QMenu* m : p->MenuBarra())
            if (m->objectName() == QLatin1String("mnFile"))
                file = m;
        ASSERT_NE(file, nullptr);
        const QStringList comandi = Voci(file);

        QFile f(testsupport::CartellaProgramma() + "/help/" + g.file + ".html");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString testo = QString::fromUtf8(f.readAll());
        const QString sezione = testo.section(QStringLiteral("<section id=\"menu\">"), 1)
                                    .section(QStringLiteral("</section>"), 0, 0);
        ASSERT_FALSE(sezione.isEmpty());
        static const QRegularExpression titolo(QStringLiteral("<h3>([^<]*)</h3>"));
        QStringList descritti;
        for (const auto& m : titolo.globalMatch(sezione))
            descritti << m.captured(1);
        ASSERT_GE(descritti.size(), 2);
        for (const QString& d : descritti)
            EXPECT_TRUE(menu.contains(d))
                << d.toStdString() << " not in " << menu.join(", ").toStdString();
        const QString tabellaFile =
            sezione.section(QStringLiteral("<h3>"), 1, 1).section(QStringLiteral("</table>"), 0, 0);
        static const QRegularExpression riga(QStringLiteral("<tr><td class=\"ui\">([^<]*)</td>"));
        int righe = 0;
        for (const auto& m : riga.globalMatch(tabellaFile)) {
            const QString c = m.captured(1);
            if (c.contains(QChar(0x2026))) // the recent projects
                continue;
            ++righe;
            EXPECT_TRUE(comandi.contains(c))
                << c.toStdString() << " not in " << comandi.join(", ").toStdString();
        }
        EXPECT_GE(righe, 4);
    }
}
