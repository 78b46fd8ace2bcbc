#pragma once

// Asks whether to delete the current record (No by default); true when the user answers Yes.
bool confirmaborrado();
