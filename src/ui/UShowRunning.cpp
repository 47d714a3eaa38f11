/*
 * Brings the running program forward: the visible main window first, then any visible modal window
 * over it, each restored, raised, activated and pushed forward natively.
 */
#include "ui/UShowRunning.h"

#include "platform/USingleInstance.h"

#include <QApplication>
#include <QWidget>

namespace {

void BringForward(QWidget* window) {
    // Only the minimised flag is cleared, so a maximised window comes back maximised.
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->raise();
    window->activateWindow();
    BringNativeWindowForward(window->winId());
}

} // namespace

void BringProgramForward(QWidget* mainWindow) {
    if (mainWindow && mainWindow->isVisible())
        BringForward(mainWindow);
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != mainWindow && modal->isVisible())
        BringForward(modal);
}
