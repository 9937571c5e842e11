// Under the leak checker: the JVM keeps what it allocates for the whole
// process and frees nothing at exit (its code cache, class data, method ids,
// the inflaters reading the class jars). Those are its own, not the game's;
// the game's code is checked for leaks by the main test binary, where no
// JVM runs.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libzip.so\nleak:libz.so\n";
}
