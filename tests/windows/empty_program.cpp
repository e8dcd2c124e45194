// A program with nothing in it but what the resource compiler adds.
int main() {
    return 0;
}
