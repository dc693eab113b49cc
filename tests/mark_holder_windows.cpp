// Holds the mark that a running copy of the program leaves, named on the command line, until it is
// ended: a copy that runs in another session, whose files this session cannot see locked.
#include <windows.h>

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 2 || !CreateMutexW(nullptr, FALSE, argv[1]))
        return 1;
    Sleep(INFINITE);
    return 0;
}
