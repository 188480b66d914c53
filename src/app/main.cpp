// Program entry; replaced by the real start-up once the windows exist.
int main() { return 0; }
