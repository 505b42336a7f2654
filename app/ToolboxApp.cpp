#include "app/ToolboxApp.h"

#include "settings/DataDirectory.h"
#include "app/MainDialog.h"
#include "app/SingleInstance.h"
#include "capture/ui/CaptureImageDialog.h"
#include "controls/ui/ToolWindowList.h"
#include "platform/DesktopServices.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace {

ToolWindowList* g_pToolWindowList = nullptr;

// The dialogs are laid out for "Tahoma" 8 pt; without it the desktop's own
// family at that size keeps the texts inside their boxes.
void SetDialogFont(QApplication& app)
{
    QFont font = QFontDatabase::families().contains(QStringLiteral("Tahoma"))
                     ? QFont(QStringLiteral("Tahoma"))
                     : QApplication::font();
    font.setPointSize(8);
    app.setFont(font);
}

}  // namespace

ToolWindowList* GetToolWindowList()
{
    return g_pToolWindowList;
}

const QString& CToolboxApp::GetModuleDirectory()
{
    return ::GetModuleDirectory();
}

ToolWindowList* CToolboxApp::GetToolWindowList()
{
    return g_pToolWindowList;
}

void CToolboxApp::GetWorkArea(QRect* area)
{
    *area = ::GetWorkArea();
}

void CToolboxApp::TrimWorkingSet()
{
    ::TrimWorkingSet();
}

int CToolboxApp::Run(int& argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Huelet"));
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance(SingleInstance::DefaultName());
    if (instance.Start() == SingleInstance::Role::HandedOver)
        return 0;  // the running instance shows itself; nothing is shown here

    SetDialogFont(app);
    GetModuleDirectory();
    g_pToolWindowList = new ToolWindowList;
    {
        CMainDialog dialog;
        QObject::connect(&instance, &SingleInstance::activationRequested, &dialog,
                         &CMainDialog::RestoreFromOtherStart);
        QObject::connect(&instance, &SingleInstance::imageReceived, &dialog, [&dialog](const QImage& image) {
            (new CCaptureImageDialog(image, &dialog))->show();
        });
        // QDialog::exec() would end its loop when the window hides to the
        // tray, so the program's loop runs until the dialog is done instead.
        QObject::connect(&dialog, &QDialog::finished, &app, &QCoreApplication::quit);
        dialog.show();
        app.exec();
    }
    ExitInstance();
    return 0;
}

void CToolboxApp::ExitInstance()
{
    if (g_pToolWindowList) {
        g_pToolWindowList->RemoveAll();
        delete g_pToolWindowList;
        g_pToolWindowList = nullptr;
    }
}
