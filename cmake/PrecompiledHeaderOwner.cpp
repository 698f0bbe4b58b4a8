// Compiled only to build the precompiled header that other targets reuse.
