// The program that the test programs' shared precompiled headers are made
// for: a test program without tests of its own.
