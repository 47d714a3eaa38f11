#include "help/UMyHelp.h"
#include "icons/UIcons.h"
#include "main/UMain.h"
#include "platform/USingleInstance.h"
#include "settings/ULanguage.h"
#include "settings/USettings.h"
#include "ui/UShowRunning.h"
#include "viewer/UViewerStartup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(QLatin1String(OrvaneVersion));
    // Every window of the run carries the program's icon: the first-start message comes before
    // the main window, and the About box takes the application's.
    QApplication::setWindowIcon(AppIcon());
#ifdef ORVANE_DESKTOP_FILE_NAME
    // Ties the windows to the installed menu entry and its icon; on Wayland the desktop finds
    // the icon only through it.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVANE_DESKTOP_FILE_NAME));
#endif

    // One instance at a time; a second start brings the running one to the front instead,
    // without a word of its own.
    TSingleInstance instance;
    if (!instance.TryAcquire()) {
        TSingleInstance::AskHolderToShow();
        return 0;
    }

    // Every text of the run, the first window's included, comes in the chosen language; a
    // change in the settings window waits for the next start.
    InstallTranslations(EffectiveLanguage(ReadLanguageSetting(), QLocale::system().uiLanguages()));

    if (QFontDatabase::families().contains(QStringLiteral("Segoe UI")))
        QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 9));

    // The program data folder gets the help pages this version ships with: missing ones, and
    // new versions of the ones the user has not edited.
    if (EnsureProgramDataFolder())
        InstallHelpPages(GetProgramDataFolder());

    auto frmMain = std::make_unique<TfrmMain>();
    // The restore window lives for the whole run; the main window owns it.
    frmMain->CreateRestoreWindow();
    // Help windows belong to no window; the run ends with the main window all the same.
    QObject::connect(frmMain.get(), &TfrmMain::FormClosed, &app, [] {
        HelpWindowsManager().CloseAll();
        QCoreApplication::quit();
    });
    // From here on a second start shows this run, the first-start question included.
    instance.ListenForShowRequests([&frmMain] { BringProgramForward(frmMain.get()); });

    if (!CheckViewerDataFolder()) {
        // The window's end still writes the settings, so the next start asks again.
        frmMain.reset();
        return 0;
    }

    frmMain->show();
    const int result = QApplication::exec();
    frmMain.reset();
    return result;
}
