#pragma once
// Ease-out bounce: 0 at 0, first reaches 1 at 1/2.75, dips back to 0.75, 0.9375 and 0.984375,
// and ends at 1 at 1; never above 1 on [0, 1].

float BounceEaseOut(float progress);
