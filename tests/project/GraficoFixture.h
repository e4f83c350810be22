/*
 * Support for drawing tests. VistaRegistrata stands in for the display operations: it writes each
 * call as one text line, with numbers formatted by N, and answers background-raster queries from
 * public fields the test sets beforehand. ProgettoGrafico makes a fresh project folder with a
 * master database, binds the DatiGenerali data control to it and names the two graphic databases.
 * A test can then read and write general data and list the records a section of a graphic database
 * holds.
 */
#pragma once

#include "TestSupport.h"
#include "app/DatabaseProgetto.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "engine/DrawingEngine.h"
#include "project/DatiDisegno.h"
#include "project/OperazioniVista.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace testgrafico
{

// Records the display operations and answers the background queries.
class VistaRegistrata : public project::OperazioniVista
{
public:
    // One entry per display call, in call order.
    QStringList chiamate;
    // Returned by DbcApriFileSfondo as the opened file's handle. ChiudiFileSfondo records
    // whichever handle it receives.
    int handle = 7;
    // Answers to the raster size queries, whatever handle is asked about.
    int larghezza = 0, altezza = 0;
    // Answers to the extent queries, whatever handle is asked about.
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;

    static QString N(double v) { return app::TestoNumerico(v).trimmed(); }
    // Writes the name followed by each value through N, separated by single spaces. For example,
    // ColoreRaster with 255, 0, 0 gives one line holding the name and three numbers.
    void Registra(const QString& nome, std::initializer_list<double> valori)
    {
        QStringList s{nome};
        for (double v : valori)
            s << N(v);
        chiamate << s.join(' ');
    }
    // QStringList::filter keeps every entry that contains the text anywhere, case-sensitively, not
    // only at its start.
    QStringList Con(const QString& prefisso) const { return chiamate.filter(prefisso); }

    void DbcModoVista(int modo) override { Registra("ModoVista", {double(modo)}); }
    void DbcRigenera() override { Registra("Rigenera", {}); }
    void DbcEvidenzia(const QString& id, int stato) override
    {
        // The id is trimmed, so padded ids record the same as bare ones.
        chiamate << "Evidenzia " + id.trimmed() + " " + QString::number(stato);
    }
    void DbcColoreRaster(int r, int g, int b) override
    {
        Registra("ColoreRaster", {double(r), double(g), double(b)});
    }
    void DbcCreaRasterVuoto(int w, int h) override
    {
        Registra("CreaRasterVuoto", {double(w), double(h)});
    }
    void DbcCalibraRaster(double px1, double py1, double x1, double y1, double px2, double py2,
                          double x2, double y2) override
    {
        Registra("CalibraRaster", {px1, py1, x1, y1, px2, py2, x2, y2});
    }
    int DbcApriFileSfondo(const QString& file) override
    {
        chiamate << "ApriFileSfondo " + file;
        return handle;
    }
    int DbcLarghezzaRaster(int) override { return larghezza; }
    int DbcAltezzaRaster(int) override { return altezza; }
    void DbcEstremoMin(int, double& x, double& y) override
    {
        x = xmin;
        y = ymin;
    }
    void DbcEstremoMax(int, double& x, double& y) override
    {
        x = xmax;
        y = ymax;
    }
    void DbcChiudiFileSfondo(int h) override { Registra("ChiudiFileSfondo", {double(h)}); }
    void DbcCaricaSfondoRaster(const QString& file) override
    {
        chiamate << "CaricaSfondoRaster " + file;
    }
    void DbcAllegaRiferimento(const QString& blocco, const QString& file, const QString& nome,
                              QObject* oggetto) override
    {
        // The block is bracketed so an empty one still shows as "[]". Only whether an object was
        // passed is recorded.
        chiamate << QStringList{"AllegaRiferimento", "[" + blocco + "]", file, nome,
                                oggetto ? "oggetto" : "nessuno"}
                        .join(' ');
    }
};

// A new project folder: its project database from the master, the
// DatiGenerali data control, the graphic-database names.
class ProgettoGrafico : public testing::Test
{
protected:
    void SetUp() override
    {
        cartella = testsupport::CartellaTemporanea() + "/Lavoro";
        ASSERT_TRUE(QDir().mkpath(cartella));
        // The master file becomes the project database the data control opens; Refresh then loads
        // its DatiGenerali records.
        app::CreaMaster(cartella + "/PrjCalidorane.dat");
        dataDatiGenerali.SetDatabaseName(cartella + "/PrjCalidorane.dat");
        dataDatiGenerali.SetRecordSource("DatiGenerali");
        dataDatiGenerali.Refresh();
        // Only the names are set here; nothing is created at these paths.
        dati.NomeDBGraficoMAIN = cartella + "/DBCMain";
        dati.NomeDBGraficoCALID = cartella + "/DBCCalid";
    }

    // Refreshes first so a value written since the last read, by the code under test or by
    // ScriviGenerale, is seen.
    QVariant Generale(const QString& campo)
    {
        dataDatiGenerali.Refresh();
        return dataDatiGenerali.Rs()[campo].Valore();
    }
    // Edits the current record of the recordset as last loaded, without a refresh.
    void ScriviGenerale(const QString& campo, const QVariant& valore)
    {
        auto& rs = dataDatiGenerali.Rs();
        rs.Edit();
        rs[campo] = valore;
        rs.Update();
    }

    // Records of a section with the given fields, trimmed and joined by "|".
    QStringList Sezione(const QString& nomeDB, const QString& prefisso, const QStringList& campi)
    {
        QStringList r;
        // The prefix's first character names the section. For example, prefix "E" reads records
        // from where DbcCerca lands until the end, or until SECTION is no longer "E".
        const QString sezione = prefisso.left(1);
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(nomeDB);
        for (dbc.DbcCerca(prefisso);
             !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == sezione; dbc.DbcAvanza(1)) {
            QStringList v;
            for (const QString& c : campi) {
                // "#" stands for the record's position rather than a field.
                if (c == "#") {
                    v << QString::number(dbc.DbcPosizione());
                    continue;
                }
                const QString t = dbc.DbcLeggiCampo(c).trimmed();
                // Fields starting with V, and RAD, are parsed as numbers and reformatted through
                // N, so they compare in one uniform text form.
                const bool numero = c.startsWith("V") || c == "RAD";
                v << (numero ? VistaRegistrata::N(app::ValoreNumerico(t)) : t);
            }
            r << v.join('|');
        }
        // Leaves the engine with no database selected.
        dbc.DbcSelezionaDatabase("");
        return r;
    }

    // Records in order of their record numbers (creation order).
    // Rows whose first field is "#" (the record number), in creation order,
    // without that field.
    static QStringList InOrdine(QStringList righe)
    {
        std::sort(righe.begin(), righe.end(), [](const QString& a, const QString& b) {
            // The first field is compared as an integer, so 10 sorts after 9.
            return a.section('|', 0, 0).toInt() < b.section('|', 0, 0).toInt();
        });
        for (QString& r : righe)
            r = r.section('|', 1);
        return righe;
    }

    QString cartella;
    // Engine used only by Sezione to read the graphic databases.
    engine::DrawingEngine dbc;
    db::DataControl dataDatiGenerali;
    project::DatiDisegno dati;
};

} // namespace testgrafico
