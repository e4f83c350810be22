#pragma once

#include <QFileInfo>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace testsupport
{

// The first page of a PDF rendered by poppler at `dpi` in grey levels
// (a null image when it cannot be rendered).
inline QImage PaginaPdf(const QString& pdf, int dpi)
{
    const QString base = pdf + QStringLiteral(".pagina");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
             QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"), pdf, base});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(base + QStringLiteral(".pgm"));
}

// The darkest grey level among the pixels within r of (x, y); 255 outside.
inline int Scuro(const QImage& img, int x, int y, int r = 1)
{
    int minimo = 255;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (img.valid(x + dx, y + dy))
                minimo = std::min(minimo, qGray(img.pixel(x + dx, y + dy)));
    return minimo;
}

// The period of a dashed line from pixel a to pixel b of a page rendered at
// `dpi`, in mm: the shortest shift at which its pattern of dark pixels
// (within `mezzo` pixels across the line, darker than `soglia`) repeats. Dash starts alone cannot
// tell a dash-dot pattern from a dash pattern of half its period. 0 when
// the line is not dashed along the run.
inline double PeriodoRipetuto(const QImage& img, int dpi, QPoint a, QPoint b, int mezzo = 1,
                              int soglia = 128)
{
    const double lunghezza = std::hypot(b.x() - a.x(), b.y() - a.y());
    const int n = int(lunghezza);
    if (n < 8)
        return 0;
    const double dx = (b.x() - a.x()) / lunghezza, dy = (b.y() - a.y()) / lunghezza;
    std::vector<char> scuro(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        for (int k = -mezzo; k <= mezzo && !scuro[size_t(i)]; ++k) {
            const int x = int(std::lround(a.x() + i * dx - k * dy));
            const int y = int(std::lround(a.y() + i * dy + k * dx));
            scuro[size_t(i)] = img.valid(x, y) && qGray(img.pixel(x, y)) < soglia;
        }
    // How much of the run agrees with itself shifted by s.
    auto accordo = [&](int s) {
        int uguali = 0;
        for (int i = 0; i + s < n; ++i)
            uguali += scuro[size_t(i)] == scuro[size_t(i + s)];
        return double(uguali) / (n - s);
    };
    // Past the first dash: the shifts before the agreement falls are the dash itself.
    int s = 1;
    while (s < n / 2 && accordo(s) >= 0.75)
        ++s;
    if (s >= n / 2)
        return 0;
    const int primo = s;
    double migliore = 0;
    for (int t = primo; t < n / 2; ++t)
        migliore = std::max(migliore, accordo(t));
    s = primo;
    while (accordo(s) < migliore - 0.04)
        ++s;
    while (s + 1 < n / 2 && accordo(s + 1) > accordo(s))
        ++s;
    return s * 25.4 / dpi;
}

// The Python that has ezdxf (the system's own), or "" when there is none.
inline QString PythonConEzdxf()
{
    for (const QString& py : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess p;
        p.start(py, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
        if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return py;
    }
    return {};
}

// Runs a Python script with ezdxf on a DXF file; its standard output.
inline QString Ezdxf(const QString& python, const QString& script, const QString& dxf)
{
    QProcess p;
    p.start(python, {QStringLiteral("-c"), script, dxf});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QStringLiteral("ERROR ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace testsupport
