#include "app/Main.h"
#include "app/mMain.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv)
{
    QApplication applicazione(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrel Vane"));
    std::unique_ptr<app::mMain> principale(app::Main(applicazione.arguments().mid(1)));
    return applicazione.exec();
}
