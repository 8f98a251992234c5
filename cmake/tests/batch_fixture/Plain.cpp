// A file with nothing to run at start-up.
int PlainValue() { return 7; }
