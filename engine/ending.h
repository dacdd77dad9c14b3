// Every path that ends the program early (a broken asset, an invalid file mode) goes
// through EndProgram, so that tests and fuzz targets can replace the ending and observe
// it without the process dying.
#pragma once

using EndingHandler = void (*)(int exitCode);

// Ends the program with exitCode. Calls the installed handler first; if the handler
// returns, the process exits.
[[noreturn]] void EndProgram(int exitCode);

// Installs a handler (nullptr restores plain exit). Returns the previous one.
EndingHandler SetEndingHandler(EndingHandler handler);
