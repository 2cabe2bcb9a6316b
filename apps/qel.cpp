// qel: the object-language compiler.
int main() { return 1; }
