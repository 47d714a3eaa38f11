#pragma once

class QWidget;

// What a second start asks of the running program instead of starting again: its main window
// comes to the front, restored when minimised, and over it the window the user must answer
// first (a message box or dialog open modally), which before the main window shows is the
// first-start question.
void BringProgramForward(QWidget* mainWindow);
