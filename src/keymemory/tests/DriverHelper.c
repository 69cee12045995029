/* A library that a test driver depends on, as a vendor's driver depends on the vendor's runtime.
   It is built twice under one file name: the real one, which lies beside the driver, and one
   that a test plants in the working folder. The mark tells which of them the system loaded. */
char test_helper_mark(void)
{
#ifdef PLANTED
    return 'p';
#else
    return 'r';
#endif
}
