#pragma once

class QWidget;

// Windows stay where the user can reach them: a dialog or window that shows is fitted into the
// work area of its screen (the screen less the desktop's panels), and an MDI window into its
// area's visible part; a window that fits keeps its size, one that does not is made smaller.
void keepInsideWorkArea(QWidget* window);

// Does keepInsideWorkArea on every top-level window of the program as it shows. Installed once.
void keepWindowsInsideWorkArea();
