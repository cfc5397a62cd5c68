// The deliverable's entry. Its classes register themselves with the class
// registry from here as they are built.
