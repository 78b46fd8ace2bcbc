#pragma once

// The management program from its start to its end, on the application already made: the Spanish
// start-up, the single instance, the data, the main window, the login and the course (when the
// main window first shows), the message loop, and what is freed at the end. Its exit code.
int ejecutaPumbrel();
