/* A library for the loader tests: which copy was loaded shows in the value it returns. */
int probeValue(void) { return PROBE_VALUE; }
