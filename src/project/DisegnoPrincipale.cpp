/*
 * Sets up the main graphic database and its background. InizializzaDBGrafico first builds the
 * database part once: the layers, the pillar and plant-room blocks and the text styles, with the
 * block ids saved to DatiGenerali. It then lays the background chosen by OpzioneSfondo (a blank
 * raster, a raster plan, or a vector plan attached as a reference) and draws the border if there
 * is none yet. Nearly every engine call goes through Passo, so a failing step is skipped and the
 * rest still runs. Apri and Rilascia select and release the database around each group of calls.
 */
#include "project/DisegnoPrincipale.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "engine/DisegnoIlleggibile.h"
#include "engine/DrawingEngine.h"
#include "engine/RiferimentoDxf.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "project/OperazioniVista.h"

#include <QDir>
#include <QFileInfo>
#include <initializer_list>

namespace project
{

namespace
{

struct Layer {
    const char* nome;
    int colore;
    int tipoLinea; // -1: the window's current line type
};

// Creation order fixes the layer ids that other procedures test.
constexpr Layer LayerMain[] = {
    {"0", 1, -1},
    {"LOCALE", 7, 3},
    {"MODIFICA", 6, -1},
    {"PILASTRO", 10, -1},
    {"ZONA", 3, -1},
    {"VESTIZIONE", 7, -1},
    {"ANDATARITORNO", 5, 2},
    {"ANDATA", 6, 2},
    {"RITORNO", 4, 2},
    {"ABBINATI", 8, 2},
    {"NUMERIANDATA", 6, 1},
    {"NUMERIRITORNO", 4, 1},
    {"ANDATA_DSERIE", 13, 2},
    {"RITORNO_DSERIE", 11, 2},
    {"B_DSERIE", 10, 2},
    {"LINEEAEROTERMI", 7, 1},
};

double Dividi(double a, double b)
{
    // A zero divisor raises the platform's division error instead of giving an infinity, so the
    // Passo step that needs the ratio is skipped.
    if (b == 0)
        throw platform::Errore(platform::codici::DivisionePerZero,
                               app::TestoErroreStandard(platform::codici::DivisionePerZero));
    return a / b;
}

// A step that fails is skipped; the set-up goes on with the next one.
void Passo(const std::function<void()>& passo)
{
    app::IgnoraErrori(passo);
}

void Apri(engine::DrawingEngine& dbc, const DatiDisegno& dati)
{
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(dati.NomeDBGraficoMAIN);
}

void Rilascia(engine::DrawingEngine& dbc)
{
    dbc.DbcSelezionaDatabase(QString());
}

// Lines of a closed outline through the given points.
void Contorno(engine::DrawingEngine& dbc, std::initializer_list<std::pair<double, double>> punti)
{
    const auto* p = punti.begin();
    // The second index wraps with the modulo, so the last point joins back to the first: four
    // corners give four sides.
    for (size_t i = 0; i < punti.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % punti.size()];
        dbc.DbcAggiungiLinea(QString(), a.first, a.second, b.first, b.second);
    }
}

// A block built on the given layer; the block is closed even when one of
// its entities fails. Returns the block id, trimmed.
QString Blocco(engine::DrawingEngine& dbc, const QString& layer, const QString& nome,
               const std::function<void()>& entita)
{
    dbc.DbcLayerCorrente(layer);
    dbc.DbcIniziaBlocco(nome);
    // The entities run through Passo, so a failing one does not skip DbcChiudiBlocco and leave the
    // block open for the next step.
    Passo(entita);
    dbc.DbcChiudiBlocco();
    return dbc.DbcIDCorrente().trimmed();
}

void ScriviDatiGenerali(db::DataControl& dati,
                        std::initializer_list<std::pair<const char*, QVariant>> valori)
{
    db::Recordset& rs = dati.Rs();
    // All fields share one Edit. A throw on any field or on Update cancels the edit and is passed
    // on to the caller, which in this file is always a Passo step.
    rs.Edit();
    try {
        for (const auto& [campo, valore] : valori)
            rs[QLatin1String(campo)] = valore;
        rs.Update();
    } catch (...) {
        rs.CancelUpdate();
        throw;
    }
}

void ParteDatabase(engine::DrawingEngine& dbc, OperazioniVista& vista, DatiDisegno& dati,
                   db::DataControl& dataDatiGenerali)
{
    // Only an unreadable drawing stops the set-up. Any other failure to create the database is not
    // passed on, and the layer steps below still run.
    try {
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(dati.NomeDBGraficoMAIN, 50);
    } catch (const engine::DisegnoIlleggibile&) {
        // A drawing that cannot be read is kept, never made anew over its file.
        throw;
    } catch (const std::exception&) {
    }
    // Layers are made in array order. A line type of -1 takes the window's current one.
    for (const Layer& l : LayerMain)
        Passo([&] {
            dbc.DbcCreaLayer(QLatin1String(l.nome), l.colore,
                             l.tipoLinea < 0 ? dati.TipoLineaCorrente : l.tipoLinea);
        });
    Passo([&] { vista.DbcModoVista(0); });
    Passo([&] { Rilascia(dbc); });

    // Pillar: a square of side 0.5 centred on the insertion point.
    Passo([&] {
        Apri(dbc, dati);
        dati.IDBloccoPilastro =
            Blocco(dbc, QStringLiteral("PILASTRO"), QStringLiteral("PILASTRO"), [&] {
                Contorno(dbc, {{-0.25, -0.25}, {0.25, -0.25}, {0.25, 0.25}, {-0.25, 0.25}});
            });
    });
    // Plant room: a square of side 2 and its connection point just above
    // the middle of the top side.
    Passo([&] {
        // Releasing and reopening lets the plant-room block start from a fresh selection, even if
        // the pillar step stopped part way.
        Rilascia(dbc);
        Apri(dbc, dati);
        dati.IDBloccoCentrale =
            Blocco(dbc, QStringLiteral("ANDATARITORNO"), QStringLiteral("CENTRALE"), [&] {
                Contorno(dbc, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
                // The connection point sits at y 1.1, 0.1 above the top side at y 1, inside a
                // circle of radius 0.1.
                dbc.DbcAggiungiCerchio(QString(), 0, 1.1, 0.1);
                dbc.DbcAggiungiPunto(QString(), 0, 1.1);
            });
    });
    // Each style gets its own step, so one that fails does not stop the others.
    for (const char* stile : {"STILE1", "NUMERIANDATA", "NUMERIRITORNO"})
        Passo([&] {
            dbc.DbcCreaStileTesto(QLatin1String(stile), QStringLiteral("Arial"), 400, 0, 1.0);
        });
    Passo([&] { Rilascia(dbc); });
    Passo([&] {
        ScriviDatiGenerali(dataDatiGenerali, {{"IDBloccoPilastro", dati.IDBloccoPilastro},
                                              {"IDBloccoCentrale", dati.IDBloccoCentrale}});
    });
    // The flag is set even when steps failed, so InizializzaDBGrafico does not run the database
    // part again while it stays true.
    dati.AreaDimensionata = true;
}

void RegistraOrigine(DatiDisegno& dati, db::DataControl& dataDatiGenerali, double x, double y)
{
    // An unchanged origin is not written, so repeated set-ups leave DatiGenerali untouched.
    if (dati.StartX == x && dati.StartY == y)
        return;
    dati.StartX = x;
    dati.StartY = y;
    Passo([&] { ScriviDatiGenerali(dataDatiGenerali, {{"StartX", x}, {"StartY", y}}); });
}

// Case 1: a white raster, one pixel per two metres and five to spare.
void SfondoVuoto(engine::DrawingEngine& dbc, OperazioniVista& vista, DatiDisegno& dati,
                 db::DataControl& dataDatiGenerali)
{
    Passo([&] { Apri(dbc, dati); });
    Passo([&] { vista.DbcColoreRaster(255, 255, 255); });
    Passo([&] {
        // For example, DimensioneDisegnoH 200 and Unita 1 give 200 · 0.5 + 5 = 105 across. A zero
        // Unita makes Dividi throw, and no raster is created.
        vista.DbcCreaRasterVuoto(app::CInt(Dividi(dati.DimensioneDisegnoH, dati.Unita) * 0.5 + 5),
                                 app::CInt(Dividi(dati.DimensioneDisegnoV, dati.Unita) * 0.5 + 5));
    });
    Passo([&] {
        const double p = Dividi(dati.DimensioneDisegnoH, dati.Unita) * 0.5;
        const double q = Dividi(dati.DimensioneDisegnoV, dati.Unita) * 0.5;
        // The raster corner (0, 0) is paired with the drawing point (0, V), and (p, q) with (H,
        // 0).
        vista.DbcCalibraRaster(0, 0, 0, dati.DimensioneDisegnoV, p, q, dati.DimensioneDisegnoH, 0);
    });
    Passo([&] { vista.DbcRigenera(); });
    RegistraOrigine(dati, dataDatiGenerali, 0, 0);
}

bool FileControllato(DatiDisegno& dati, bool vettoriale, const ScegliFileSfondoFn& scegli)
{
    // With a chooser, the user picks the file, and an empty name means no plan. Without one, the
    // stored name must exist on disk.
    if (scegli) {
        Passo([&] { scegli(dati.NomeFileSfondo, vettoriale); });
        return !dati.NomeFileSfondo.isEmpty();
    }
    return app::EsisteFile(dati.NomeFileSfondo);
}

// Case 2: the raster plan stretched over the drawing area.
void SfondoRaster(engine::DrawingEngine& dbc, OperazioniVista& vista, DatiDisegno& dati,
                  db::DataControl& dataDatiGenerali, const ScegliFileSfondoFn& scegli)
{
    Passo([&] { Apri(dbc, dati); });
    if (!FileControllato(dati, false, scegli))
        return;
    // handle starts at -1, so an open that fails inside Passo reads as not opened.
    int handle = -1, w = 0, h = 0;
    Passo([&] { handle = vista.DbcApriFileSfondo(dati.NomeFileSfondo); });
    // A plan the engine cannot read is not laid.
    if (handle < 0)
        return;
    Passo([&] { w = vista.DbcLarghezzaRaster(handle); });
    Passo([&] { h = vista.DbcAltezzaRaster(handle); });
    Passo([&] { vista.DbcChiudiFileSfondo(handle); });
    Passo([&] {
        Rilascia(dbc);
        Apri(dbc, dati);
    });
    Passo([&] {
        // The last pixel (w - 1, h - 1) is paired with (H, 0), so the image is stretched over the
        // whole area whatever its proportions.
        vista.DbcCalibraRaster(0, 0, 0, dati.DimensioneDisegnoV, w - 1, h - 1,
                               dati.DimensioneDisegnoH, 0);
    });
    Passo([&] { vista.DbcCaricaSfondoRaster(dati.NomeFileSfondo); });
    Passo([&] { Rilascia(dbc); });
    RegistraOrigine(dati, dataDatiGenerali, 0, 0);
}

// Tells the user once why the vector plan is not shown, or shown in part;
// a loading the user cancelled needs no word.
void SegnalaSfondo(engine::DrawingEngine& dbc, const QString& file)
{
    // The engine's warning is taken after the open attempt, whether or not the open succeeded.
    const QString testo = TestoAvvisoSfondo(dbc.PrendiAvvisoSfondo(), file);
    if (testo.isEmpty())
        return;
    Passo([&] { platform::MsgBox(testo, platform::Pulsanti::OK, platform::Icona::Esclamazione); });
}

// Case 3: the vector plan attached under the drawing; the drawing area
// becomes the plan's extents. Returns true with the lower-left extent point.
bool SfondoVettoriale(engine::DrawingEngine& dbc, OperazioniVista& vista, DatiDisegno& dati,
                      db::DataControl& dataDatiGenerali, const ScegliFileSfondoFn& scegli,
                      double& x0, double& y0)
{
    Passo([&] { Apri(dbc, dati); });
    if (!FileControllato(dati, true, scegli))
        return false;
    int handle = -1;
    Passo([&] { dbc.TestiCaricamento(app::CaricaTesto(946), app::CaricaTesto(13)); });
    Passo([&] { handle = vista.DbcApriFileSfondo(dati.NomeFileSfondo); });
    // The warning comes before the handle test, so a file refused outright still gets its message.
    SegnalaSfondo(dbc, dati.NomeFileSfondo);
    if (handle < 0)
        return false;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    Passo([&] { vista.DbcEstremoMin(handle, xmin, ymin); });
    Passo([&] { vista.DbcEstremoMax(handle, xmax, ymax); });
    Passo([&] { vista.DbcChiudiFileSfondo(handle); });
    // Once its border is drawn the area is the drawing's own: laying the
    // plan again (an opening, a page change) keeps it where it was set.
    if (!dati.IDLineaBordo.isEmpty()) {
        xmin = dati.StartX;
        ymin = dati.StartY;
        xmax = xmin + dati.DimensioneDisegnoH;
        ymax = ymin + dati.DimensioneDisegnoV;
    }
    const double dx = xmax - xmin;
    const double dy = ymax - ymin;
    Passo([&] {
        Rilascia(dbc);
        dbc.DbcSelezionaDatabase(dati.NomeDBGraficoMAIN);
    });
    Passo([&] {
        // The longer side gets 400 and the other its proportion. Extents of 800 by 200 give 400 by
        // 100 and a blank raster of 405 by 101. Equal zero extents make Dividi throw, and the step
        // is skipped.
        if (dx >= dy) {
            vista.DbcCalibraRaster(0, 0, xmin, ymax, 400, 400 * Dividi(dy, dx), xmax, ymin);
            vista.DbcCreaRasterVuoto(405, app::CInt(405 * Dividi(dy, dx)));
        } else {
            vista.DbcCalibraRaster(0, 0, xmin, ymax, 400 * Dividi(dx, dy), 400, xmax, ymin);
            vista.DbcCreaRasterVuoto(app::CInt(405 * Dividi(dx, dy)), 405);
        }
    });
    // The area takes the extents even when the raster step failed.
    dati.DimensioneDisegnoH = dx;
    dati.DimensioneDisegnoV = dy;
    Passo([&] {
        vista.DbcAllegaRiferimento(QString(), dati.NomeFileSfondo, QStringLiteral("BK_Vect"),
                                   nullptr);
    });
    Passo([&] { Rilascia(dbc); });
    // The lower-left extent becomes the drawing origin and the border's corner.
    RegistraOrigine(dati, dataDatiGenerali, xmin, ymin);
    x0 = xmin;
    y0 = ymin;
    return true;
}

// The border: four lines under one id on layer "0".
void Bordo(engine::DrawingEngine& dbc, OperazioniVista& vista, DatiDisegno& dati,
           db::DataControl& dataDatiGenerali, double x0, double y0)
{
    const double h = dati.DimensioneDisegnoH;
    const double v = dati.DimensioneDisegnoV;
    Passo([&] {
        Apri(dbc, dati);
        dbc.DbcColoreCorrente(256);
        dbc.DbcLineaCorrente(256);
        dbc.DbcLayerCorrente(QStringLiteral("0"));
    });
    Passo([&] {
        // The first side goes under the stored border id, and the id the engine returns is kept,
        // so the other three sides join it.
        dbc.DbcAggiungiLinea(dati.IDLineaBordo, x0, y0, x0 + h, y0);
        dati.IDLineaBordo = dbc.DbcIDCorrente();
        vista.DbcEvidenzia(dati.IDLineaBordo, -256);
    });
    // The remaining sides go round the rectangle (right, top, left), each starting where the last
    // ended.
    const double lati[3][4] = {
        {x0 + h, y0, x0 + h, y0 + v}, {x0 + h, y0 + v, x0, y0 + v}, {x0, y0 + v, x0, y0}};
    for (const auto& l : lati)
        Passo([&] {
            dbc.DbcAggiungiLinea(dati.IDLineaBordo, l[0], l[1], l[2], l[3]);
            vista.DbcEvidenzia(dati.IDLineaBordo, -256);
        });
    Passo([&] { vista.DbcRigenera(); });
    Passo([&] { Rilascia(dbc); });
    // Saving the id lets a later set-up see that the border exists and skip drawing it again.
    Passo([&] { ScriviDatiGenerali(dataDatiGenerali, {{"IDLineaBordo", dati.IDLineaBordo}}); });
}

} // namespace

void InizializzaDBGrafico(engine::DrawingEngine& dbc, DatiDisegno& dati,
                          db::DataControl& dataDatiGenerali, bool soloDatabase,
                          const ScegliFileSfondoFn& scegliFileSfondo)
{
    OperazioniVistaMotore vista(dbc);
    // This overload supplies view operations backed by the engine. The other overload accepts any
    // OperazioniVista.
    InizializzaDBGrafico(dbc, vista, dati, dataDatiGenerali, soloDatabase, scegliFileSfondo);
}

void InizializzaDBGrafico(engine::DrawingEngine& dbc, OperazioniVista& vista, DatiDisegno& dati,
                          db::DataControl& dataDatiGenerali, bool soloDatabase,
                          const ScegliFileSfondoFn& scegliFileSfondo)
{
    // The database part runs only while AreaDimensionata is false. soloDatabase stops before the
    // background and the border.
    if (!dati.AreaDimensionata)
        ParteDatabase(dbc, vista, dati, dataDatiGenerali);
    if (soloDatabase)
        return;

    double x0 = 0, y0 = 0;
    switch (dati.OpzioneSfondo) {
    case 1:
        SfondoVuoto(dbc, vista, dati, dataDatiGenerali);
        break;
    case 2:
        SfondoRaster(dbc, vista, dati, dataDatiGenerali, scegliFileSfondo);
        break;
    case 3:
        // Only the vector case moves the border's corner. The other cases leave it at (0, 0), and
        // an unknown option lays no background but still draws a border.
        SfondoVettoriale(dbc, vista, dati, dataDatiGenerali, scegliFileSfondo, x0, y0);
        break;
    default:
        break;
    }

    // A border already recorded is not drawn again.
    if (dati.IDLineaBordo.isEmpty())
        Bordo(dbc, vista, dati, dataDatiGenerali, x0, y0);
}

QString TestoAvvisoSfondo(const engine::DrawingEngine::AvvisoSfondo& avviso, const QString& file)
{
    namespace c = engine::codiciDxf;
    const int numero = avviso.numero;
    // No warning, or a loading the user cancelled, gives an empty text, so SegnalaSfondo shows no
    // box.
    if (numero == 0 || numero == c::Annullato)
        return {};
    const int messaggio = numero == c::Dwg         ? 940
                          : numero == c::Binario   ? 941
                          : numero == c::NonDxf    ? 942
                          : numero == c::Vuoto     ? 943
                          : numero == c::Troncato  ? 944
                          : numero == c::Omissioni ? 926
                                                   : 945;
    QString testo = app::CaricaTesto(messaggio);
    // The file name, in the platform's separators, goes in only where the message has a place for
    // it.
    if (testo.contains(QLatin1String("%1")))
        testo = testo.arg(QDir::toNativeSeparators(file));
    // What was left out, one reason a line.
    using O = engine::OmissioniDxf;
    const auto& o = avviso.omissioni;
    const struct {
        O::Motivo motivo;
        int messaggio;
        const QStringList* nomi;
    } motivi[] = {{O::Annidati, 927, nullptr},
                  {O::Esterni, 928, &o.esterni},
                  {O::Matrici, 929, nullptr},
                  {O::Immagini, 930, &o.immagini},
                  {O::Conteggi, 931, nullptr}};
    for (const auto& m : motivi) {
        // Each reason whose bit is set in motivi adds one line, and the others are skipped.
        if (!(o.motivi & m.motivo))
            continue;
        QString riga = app::CaricaTesto(m.messaggio);
        if (riga.contains(QLatin1String("%1"))) {
            // A few names say which; a box of hundreds would not fit the screen.
            constexpr qsizetype kNomi = 5;
            // For example, eight external references list the first five followed by ", ...". A
            // reason without a name list fills its place with an empty text.
            const QStringList nomi = m.nomi ? m.nomi->mid(0, kNomi) : QStringList();
            riga =
                riga.arg(nomi.join(QStringLiteral(", ")) +
                         (m.nomi && m.nomi->size() > kNomi ? QStringLiteral(", ...") : QString()));
        }
        testo += QStringLiteral("\n- ") + riga.trimmed();
    }
    return testo;
}

bool DBGraficoConEntita(engine::DrawingEngine& dbc, const QString& nomeDB)
{
    // Either case of the extension counts. With no file, there are no entities.
    if (!QFileInfo(nomeDB + QStringLiteral(".dbf")).isFile() &&
        !QFileInfo(nomeDB + QStringLiteral(".DBF")).isFile())
        return false;
    bool conEntita = false;
    // A database that cannot be read may hold a drawing: it is kept.
    if (!app::IgnoraErrori([&] {
            dbc.DbcPrepara(1);
            dbc.DbcSelezionaDatabase(nomeDB);
            dbc.DbcCerca(QStringLiteral("E"));
            // Any record found in section E means the database holds entities.
            conEntita = dbc.DbcTrovato() != 0;
        }))
        conEntita = true;
    // The release is tried on its own, so it runs whether or not the read failed.
    app::IgnoraErrori([&] { dbc.DbcSelezionaDatabase(QString()); });
    return conEntita;
}

} // namespace project
