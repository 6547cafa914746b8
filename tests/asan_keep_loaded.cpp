// Linked into telemurk_asan only. The leak check runs as the process ends,
// after the GL driver and other libraries the program's libraries opened
// have been closed again: a block such a library keeps in its own globals
// then looks leaked, and its allocation stack cannot be read, so no
// suppression can name it. Closing a library here does nothing, so every
// library stays mapped to the end and the check sees what its globals hold.
// The program itself opens no library.
extern "C" int dlclose(void* /*handle*/)
{
    return 0;
}
