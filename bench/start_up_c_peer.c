/* Start-up peer: the smallest C program that writes given bytes through
   stdio. The bytes come as arguments: standard output's, then standard
   error's. */
#include <stdio.h>

int main(int argc, char** argv) {
  if (argc > 1) fputs(argv[1], stdout);
  if (argc > 2) fputs(argv[2], stderr);
  return 0;
}
