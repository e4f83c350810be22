#pragma once

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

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
