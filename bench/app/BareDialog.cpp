// The floor for the desktop program's start: a bare Qt dialog with a menu
// bar, titled "BareDialog", shown until it is killed.
#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("BareDialog"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* bar = new QMenuBar(&dialog);
    bar->addMenu(QStringLiteral("File"))
        ->addAction(QStringLiteral("Exit"), &dialog, &QDialog::accept);
    bar->addMenu(QStringLiteral("Help"));
    layout->setMenuBar(bar);
    dialog.resize(235, 290);
    dialog.show();
    return app.exec();
}
