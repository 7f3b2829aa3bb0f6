// The molecules' window side: where on the window a molecule is placed (the drawing's size, its
// plot height and the data point under a pixel column) and the rubber band its frame becomes.
#pragma once

// Installs the view and rubber band of the molecules (simulation/molecules.h); the program does
// at start-up.
void install_molecule_window();
