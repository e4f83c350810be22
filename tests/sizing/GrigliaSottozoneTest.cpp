// The sub-zone grid as the designer types in it: through the dialog's real
// modal exec(), in German and Italian, under the C, Italian and German
// process locales. A typed length is read with either decimal sign, a cell
// opened and left keeps its stored value whole, and a length out of range is
// refused at once with its range.

#include "LocaleProcesso.h"
#include "Modali.h"
#include "ZonaFixture.h"

#include "app/TabellaStringhe.h"
#include "db/Recordset.h"
#include "sizing/ModelloSottozone.h"
#include "sizing/mDatiSottozone.h"
#include "ui/buttonbar/sdBar.h"

#include <QLineEdit>
#include <QLocale>
#include <QTableView>

using sizing::mDatiSottozone;
using testsupport::AlDialogo;

namespace
{

constexpr int kEsciSottozone = 0, kNuovaSottozona = 3;

} // namespace

class GrigliaSottozone : public ZonaFixture
{
protected:
    void TearDown() override
    {
        app::IMPOSTAZIONI.LINGUA = 1000;
        ZonaFixture::TearDown();
    }

    // A zone 60 m along X with one sub-zone 14.567 m long.
    qint32 Zona()
    {
        const qint32 zona = AggiungiZona({1, 600, 4, 1, 0});
        db::Database(file).Execute("INSERT INTO DatiSottozone (IDZona, Progressivo, Lunghezza, "
                                   "LunghezzaCalid) VALUES (?, 1, 14.567, 7)",
                                   {zona});
        return zona;
    }

    // The sub-zone dialog of the zone, shown with exec(); passo acts inside it
    // and the dialog is left with Exit.
    void Esegui(qint32 zona, std::function<void(mDatiSottozone&)> passo)
    {
        mDatiSottozone d;
        d.SetOrientamento(1);
        d.SetIDZona(zona);
        d.SetNomeProgetto(file);
        bool eseguito = false;
        AlDialogo<mDatiSottozone>([&](mDatiSottozone& dialogo) {
            dialogo.activateWindow();
            QApplication::setActiveWindow(&dialogo);
            passo(dialogo);
            eseguito = true;
            if (dialogo.isVisible())
                emit dialogo.tlbOpzioni->BtnClick(kEsciSottozone, QString());
            if (dialogo.isVisible()) {
                ADD_FAILURE() << "the list was refused at Exit: " << Testi().toStdString();
                dialogo.done(QDialog::Rejected);
            }
        });
        d.exec();
        EXPECT_TRUE(eseguito);
        EXPECT_TRUE(d.isHidden());
    }

    // The cell of a row's field opened as the designer opens it, `testo`
    // typed over what it shows (none: left as shown) and Return pressed.
    // Returns what the cell showed when opened.
    static QString Digita(mDatiSottozone& d, int riga, const char* campo, const QString& testo)
    {
        QTableView* g = d.grdSottozone;
        const QModelIndex cella = g->model()->index(riga, d.Modello().Colonna(campo));
        g->setCurrentIndex(cella);
        g->edit(cella);
        auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(cella));
        EXPECT_NE(editor, nullptr) << campo << ": no line to type in";
        if (!editor)
            return QString();
        const QString mostrato = editor->text();
        for (const QChar c : testo)
            testsupport::PremiTasto(editor, c.unicode(), QString(c));
        testsupport::PremiTasto(editor, Qt::Key_Return);
        QApplication::processEvents(); // the grid takes the cell's text on its next turn
        return mostrato;
    }

    QList<double> Lunghezze() const
    {
        db::Database d(file);
        db::Recordset rs(d, "SELECT Lunghezza FROM DatiSottozone ORDER BY Progressivo");
        QList<double> l;
        for (; !rs.EOF_(); rs.MoveNext())
            l << rs["Lunghezza"].Reale();
        return l;
    }
};

TEST_F(GrigliaSottozone, TypedLengthsAreReadWithEitherSignAndLeftCellsKeepTheirValue)
{
    for (const char* locale : {"C", "it_IT.UTF-8", "de_DE.UTF-8"}) {
        const testsupport::LocaleProcesso processo(locale);
        ASSERT_TRUE(processo.Presente()) << locale << " (scripts/install-deps generates it)";
        for (const int lingua : {3000, 0}) {
            SCOPED_TRACE(std::string(locale) + (lingua ? " German" : " Italian"));
            app::IMPOSTAZIONI.LINGUA = lingua;
            db::Database(file).Execute("DELETE FROM DatiSottozone");
            const qint32 zona = Zona();
            QString aperta, mostrato, rifiuto;
            Esegui(zona, [&](mDatiSottozone& d) {
                d.tlbOpzioni_BtnClick(kNuovaSottozona);
                d.tlbOpzioni_BtnClick(kNuovaSottozona);
                aperta = Digita(d, 0, "Lunghezza", {});
                Digita(d, 1, "Lunghezza", "14,5");
                Digita(d, 2, "Lunghezza", "14.5");
                for (int riga : {1, 2})
                    Digita(d, riga, "LunghezzaCalid", "7");
                if (const QString foto = qEnvironmentVariable("KV_FOTO"); !foto.isEmpty())
                    d.grab().save(QStringLiteral("%1/sottozone-%2-%3.png")
                                      .arg(foto, lingua ? "de" : "it",
                                           QString::fromLatin1(locale).section('.', 0, 0)));
                mostrato = d.grdSottozone->model()
                               ->index(2, d.Modello().Colonna("Lunghezza"))
                               .data()
                               .toString();
                testsupport::Messaggi().Prevedi(platform::rOK);
                Digita(d, 1, "Lunghezza", "20000,5");
                rifiuto = testsupport::Messaggi().Messaggi().value(0).testo;
            });
            EXPECT_EQ(Lunghezze(), (QList<double>{14.567, 14.5, 14.5}));
            EXPECT_EQ(aperta, "14,567");
            EXPECT_EQ(mostrato, "14,5");
            EXPECT_EQ(rifiuto, app::TestoValoreNonValido(sizing::NomeCampo(705), "20000,5",
                                                         app::TestoLimiti({0, 10000})));
            EXPECT_EQ(NumeroMessaggi(), 1) << Testi().toStdString();
            testsupport::Messaggi().Azzera();
        }
    }
}
