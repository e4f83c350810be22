#pragma once

class QWidget;

namespace project
{

// Keeps every dialog wholly on the screen that holds its parent window: when
// it is shown, and when it grows while shown, it is moved back inside the
// screen's available area (a dialog larger than the area keeps its top-left
// corner on it). Installed once for the whole application.
void InstallaDialoghiSulloSchermo();

// Moves the window `w` inside the available area of its parent's screen.
void PortaSulloSchermo(QWidget& w);

} // namespace project
