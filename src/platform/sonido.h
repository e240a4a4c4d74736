#pragma once

namespace quintaval {

// The desktop's short system beep.
void Pitido();

}  // namespace quintaval
