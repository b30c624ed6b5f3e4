// Start-up peer: the smallest C++ program that writes given bytes through
// iostream. The bytes come as arguments: standard output's, then standard
// error's.
#include <iostream>

int main(int argc, char** argv) {
  if (argc > 1) std::cout << argv[1];
  if (argc > 2) std::cerr << argv[2];
  return 0;
}
