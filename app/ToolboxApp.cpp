#include "app/ToolboxApp.h"

#include "settings/DataDirectory.h"
#include "app/MainDialog.h"
#include "app/SingleInstance.h"
#include "capture/ui/CaptureImageDialog.h"
#include "controls/ui/DialogFont.h"
#include "platform/DesktopServices.h"

#include <QApplication>

int ToolboxApp::Run(int& argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Huelet"));
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance(SingleInstance::DefaultName());
    const SingleInstance::Role role = instance.Start();
    if (role == SingleInstance::Role::HandedOver)
        return 0;  // the running instance shows itself; nothing is shown here
    if (role == SingleInstance::Role::Unreachable)
        return 1;  // an instance runs but did not answer: said on stderr

    app.setFont(DialogFont());
    GetModuleDirectory();
    {
        MainDialog dialog;
        QObject::connect(&instance, &SingleInstance::activationRequested, &dialog,
                         &MainDialog::RestoreFromOtherStart);
        QObject::connect(
            &instance, &SingleInstance::imageReceived, &dialog,
            [&dialog](const QImage& image) { CaptureImageDialog::Open(image, &dialog); });
        // QDialog::exec() would end its loop when the window hides to the
        // tray, so the program's loop runs until the dialog is done instead.
        QObject::connect(&dialog, &QDialog::finished, &app, &QCoreApplication::quit);
        dialog.show();
        app.exec();
    }
    return 0;
}
