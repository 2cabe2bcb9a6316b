// kavrin: the script interpreter.
int main() { return 1; }
