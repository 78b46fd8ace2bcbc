#pragma once

// Tells the user that a print job did not come out: that there is no printer at all when
// `noPrinter`, otherwise that the printer could not be printed on.
void tellPrintFailure(bool noPrinter);
