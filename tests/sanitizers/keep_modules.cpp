// Linked into the tests of a sanitizer build only: libraries loaded at run time (Qt's plugins,
// the libraries they load) stay loaded to the end, so that the leak check at exit can still name
// the library a leak came from, and the suppressions can match it.
extern "C" int dlclose(void*)
{
    return 0;
}
