#pragma once
// A folder that was given no place in the order.
