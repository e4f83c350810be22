// A drawing of n entities (lines, texts, block references) over a DXF plan
// of half as many, shared by the view benchmarks: its files are written once
// and opened by each benchmark in an engine of its own.
#pragma once

#include "engine/DrawingEngine.h"

#include <QFile>
#include <QString>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

namespace banco
{

inline long MemoriaKb(const char* voce)
{
    std::ifstream f("/proc/self/status");
    std::string riga;
    while (std::getline(f, riga))
        if (riga.rfind(voce, 0) == 0)
            return std::stol(riga.substr(std::strlen(voce)));
    return 0;
}

inline void ScriviPianta(const QString& file, int entita)
{
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    QByteArray d = "0\nSECTION\n2\nENTITIES\n";
    std::mt19937 rnd(11);
    std::uniform_real_distribution<double> u(0, 1000);
    for (int i = 0; i < entita; ++i) {
        const double x = u(rnd), y = u(rnd);
        if (i % 10 == 9)
            d += QStringLiteral("0\nTEXT\n8\nPIANTA\n10\n%1\n20\n%2\n40\n3\n1\nVano %3\n")
                     .arg(x)
                     .arg(y)
                     .arg(i)
                     .toUtf8();
        else
            d += QStringLiteral("0\nLINE\n8\nPIANTA\n10\n%1\n20\n%2\n11\n%3\n21\n%4\n")
                     .arg(x)
                     .arg(y)
                     .arg(x + 10)
                     .arg(y)
                     .toUtf8();
    }
    d += "0\nENDSEC\n0\nEOF\n";
    f.write(d);
}

// The drawing database `db` of n entities and the plan `pianta` of n / 2.
inline void ScriviDisegno(const QString& db, const QString& pianta, int entita)
{
    engine::DrawingEngine dbc;
    dbc.DbcCreaDatabase(db, 50);
    for (const char* l : {"0", "LOCALE", "MODIFICA", "PILASTRO", "ZONA", "VESTIZIONE"})
        dbc.DbcCreaLayer(l, 1 + int(std::strlen(l)) % 6, 0);
    dbc.DbcIniziaBlocco("PILASTRO");
    dbc.DbcAggiungiLinea("", -0.5, -0.5, 0.5, -0.5);
    dbc.DbcAggiungiLinea("", 0.5, -0.5, 0.5, 0.5);
    dbc.DbcAggiungiLinea("", 0.5, 0.5, -0.5, 0.5);
    dbc.DbcAggiungiLinea("", -0.5, 0.5, -0.5, -0.5);
    dbc.DbcChiudiBlocco();
    dbc.DbcCreaStileTesto("STILE1", "Arial", 400, 0, 1.0);
    dbc.DbcStileCorrente("STILE1");
    std::mt19937 rnd(7);
    std::uniform_real_distribution<double> u(0, 1000);
    for (int i = 0; i < entita; ++i) {
        dbc.DbcLayerCorrente(i % 2 ? "VESTIZIONE" : "PILASTRO");
        const double x = u(rnd), y = u(rnd);
        switch (i % 3) {
        case 0:
            dbc.DbcAggiungiLinea("", x, y, x + 3, y + 1);
            break;
        case 1:
            dbc.DbcAggiungiTesto("", x, y, "C", 4, 0, 0, "Testo " + QString::number(i));
            break;
        default:
            dbc.DbcInserisciBlocco("", "PILASTRO", x, y, 2, 2, 0, "");
            break;
        }
    }
    dbc.DbcSelezionaDatabase("");
    ScriviPianta(pianta, entita / 2);
}

// The engine shows the drawing over its plan, the whole drawing in view.
inline void ApriVista(engine::DrawingEngine& dbc, const QString& db, const QString& pianta,
                      const QSize& schermo)
{
    dbc.NotaDimensione(schermo);
    dbc.DbcModoVista(2);
    dbc.DbcAllegaRiferimento("", pianta, "BK_Vect");
    dbc.DbcSelezionaDatabase(db);
    dbc.DbcRigenera();
    dbc.DbcSelezionaDatabase("");
    dbc.DbcZoom(0);
}

} // namespace banco
