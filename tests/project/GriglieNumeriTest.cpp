// The zone and strip grids of the project window as the designer types in
// them, in German and Italian, under the C and the Italian process locales:
// a number is read with either decimal sign, a cell opened and left keeps
// its stored value whole, and a number out of range is refused at once with
// its range while the row keeps its value.

#include "LocaleProcesso.h"
#include "ProgettoFixture.h"

#include "app/InputNumerico.h"
#include "app/TabellaStringhe.h"
#include "db/ModelloTabella.h"
#include "db/Recordset.h"
#include "platform/ScriptedResponder.h"

#include <QLocale>
#include <QTableView>

using project::mProgetto;

namespace
{

// A numeric column of a grid: the page that shows it, its field, the table
// it is stored in, its caption, its range and a text beyond it.
struct Colonna {
    int pagina;
    const char* campo;
    const char* tabella;
    int chiave;
    app::LimitiNumero limiti;
    const char* fuori;
};
constexpr double valore = 14.567;
constexpr int paginaZone = 2, paginaStrisce = 3;
const Colonna colonne[] = {
    {paginaZone, "Sup_pianta", "DatiZone", 255, {0, 1e6}, "2000000"},
    {paginaZone, "Altezza CL", "DatiZone", 660, {0, 100, false}, "0"},
    {paginaZone, "Temperatura", "DatiZone", 257, {-50, 100}, "150,5"},
    {paginaZone, "Fabbisogno", "DatiZone", 258, {0, 1e9}, "-5"},
    {paginaStrisce, "NLinee", "DatiCalidorane", 263, {0, 1000}, "1001"},
    {paginaStrisce, "LunghezzaLinee", "DatiCalidorane", 264, {0, 1000, false}, "1000.5"},
    {paginaStrisce, "Altezza CL", "DatiCalidorane", 256, {0, 100, false}, "101"},
    {paginaStrisce, "Resa", "DatiCalidorane", 265, {0, 1e9}, "-1"},
};

class GriglieNumeri : public ProgettoFixture
{
protected:
    void SetUp() override
    {
        ProgettoFixture::SetUp();
        Apri(false)->close();
    }
    void TearDown() override
    {
        testsupport::Messaggi().Azzera();
        ProgettoFixture::TearDown();
    }

    // Three zones, each with its strip row, every number 14.567.
    void Righe() const
    {
        db::Database d(FileLavoro());
        d.Execute("DELETE FROM DatiCalidorane");
        d.Execute("DELETE FROM DatiZone");
        for (int n = 1; n <= 3; ++n) {
            d.Execute("INSERT INTO DatiZone (Zona, Descrizione, Sup_pianta, \"Altezza CL\", "
                      "Temperatura, Fabbisogno, id_grafico) VALUES (?, ?, ?, ?, ?, ?, ?)",
                      {n, QString("Z-%1").arg(n), valore, valore, valore, valore,
                       QString::number(100 + n)});
            const QVariant id = d.Valore("SELECT max(ID) FROM DatiZone");
            d.Execute("INSERT INTO DatiCalidorane (IDZona, id_grafico, NLinee, LunghezzaLinee, "
                      "\"Altezza CL\", Resa) VALUES (?, ?, ?, ?, ?, ?)",
                      {id, QString::number(100 + n), valore, valore, valore, valore});
        }
    }

    // The stored values of a column, row by row as the grids show them.
    QList<double> Valori(const Colonna& c) const
    {
        db::Database d(FileLavoro());
        const QString sql =
            QString::fromLatin1(qstrcmp(c.tabella, "DatiZone") == 0
                                    ? "SELECT \"%1\" FROM DatiZone ORDER BY Zona"
                                    : "SELECT c.\"%1\" FROM DatiCalidorane c JOIN DatiZone z ON "
                                      "z.ID = c.IDZona ORDER BY z.Zona")
                .arg(QLatin1String(c.campo));
        db::Recordset rs(d, sql);
        QList<double> v;
        for (; !rs.EOF_(); rs.MoveNext())
            v << rs[0].Reale();
        return v;
    }

    // The cell of a row's field opened as the designer opens it, `testo`
    // typed over what it shows (none: left as shown) and Return pressed.
    // Returns what the cell showed when opened.
    static QString Digita(QTableView* g, int riga, const char* campo, const QString& testo)
    {
        auto* m = qobject_cast<db::ModelloTabella*>(g->model());
        EXPECT_NE(m, nullptr);
        if (!m)
            return QString();
        const QModelIndex cella = m->index(riga, m->Colonna(QLatin1String(campo)));
        EXPECT_TRUE(m->flags(cella) & Qt::ItemIsEditable) << campo;
        g->setCurrentIndex(cella);
        g->edit(cella);
        QWidget* editor = g->indexWidget(cella);
        EXPECT_NE(editor, nullptr) << campo << ": no editor";
        if (!editor)
            return QString();
        const QString mostrato = editor->property("text").toString();
        for (const QChar c : testo)
            testsupport::PremiTasto(editor, c.unicode(), QString(c));
        testsupport::PremiTasto(editor, Qt::Key_Return);
        QApplication::processEvents(); // the grid takes the cell's text on its next turn
        return mostrato;
    }
};

} // namespace

TEST_F(GriglieNumeri, TypedNumbersAreReadWithEitherSignAndCheckedAgainstTheirRange)
{
    for (const char* locale : {"C", "it_IT.UTF-8"}) {
        const testsupport::LocaleProcesso processo(locale);
        ASSERT_TRUE(processo.Presente()) << locale << " (scripts/install-deps generates it)";
        for (const int lingua : {3000, 0}) {
            app::IMPOSTAZIONI.LINGUA = lingua;
            for (const Colonna& c : colonne) {
                SCOPED_TRACE(std::string(locale) + (lingua ? " German " : " Italian ") + c.campo);
                Righe();
                ScriviGenerale("OffsetLingua", lingua); // no texts to convert
                auto p = Apri(true);
                p->show();
                p->sdOptions_BtnClick(qint16(c.pagina));
                QTableView* g = c.pagina == paginaZone ? p->grdDatiZone() : p->grdDatiCalid();
                EXPECT_TRUE(g->isVisible());
                const QString aperta = Digita(g, 0, c.campo, {});
                Digita(g, 1, c.campo, "14,5");
                Digita(g, 2, c.campo, "14.5");
                EXPECT_EQ(aperta, "14,567");
                if (const QString foto = qEnvironmentVariable("KV_FOTO"); !foto.isEmpty())
                    p->grab().save(QStringLiteral("%1/griglia-%2-%3.png")
                                       .arg(foto, lingua ? "de" : "it", c.tabella));
                EXPECT_EQ(Valori(c), (QList<double>{valore, 14.5, 14.5}));
                testsupport::Messaggi().Azzera();
                testsupport::Messaggi().Prevedi(platform::rOK);
                Digita(g, 1, c.campo, QLatin1String(c.fuori));
                EXPECT_EQ(Valori(c), (QList<double>{valore, 14.5, 14.5})) << "after " << c.fuori;
                const QString rifiuto = app::TestoValoreNonValido(
                    app::NomeCampo(c.chiave), QLatin1String(c.fuori), app::TestoLimiti(c.limiti));
                const auto& messaggi = testsupport::Messaggi().Messaggi();
                EXPECT_EQ(messaggi.size(), 1);
                EXPECT_EQ(messaggi.value(0).testo, rifiuto);
                testsupport::Messaggi().Azzera();
                p->close();
            }
        }
    }
}

// A text cell of the same grids takes what is typed as it is.
TEST_F(GriglieNumeri, TextCellsKeepTheirText)
{
    const testsupport::LocaleProcesso processo("C");
    Righe();
    auto p = Apri(true);
    p->show();
    struct Caso {
        int pagina;
        const char* campo;
        const char* lettura;
    };
    const Caso casi[] = {
        {paginaZone, "Descrizione", "SELECT Descrizione FROM DatiZone WHERE Zona = 2"},
        {paginaStrisce, "ModelloBreve",
         "SELECT c.ModelloBreve FROM DatiCalidorane c JOIN DatiZone z ON z.ID = c.IDZona "
         "WHERE z.Zona = 2"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.campo);
        p->sdOptions_BtnClick(qint16(c.pagina));
        Digita(c.pagina == paginaZone ? p->grdDatiZone() : p->grdDatiCalid(), 1, c.campo,
               "Aula 14,5");
        EXPECT_EQ(db::Database(FileLavoro()).Valore(c.lettura).toString(), "Aula 14,5");
    }
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
    p->close();
}
