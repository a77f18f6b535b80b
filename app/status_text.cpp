// Placeholder until this module is written.
#include "app/status_text.h"
void paintTextLine(sf::RenderWindow&, const std::string&, TextPlacement) {}
