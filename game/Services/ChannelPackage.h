#pragma once

// Build flags of the regional channel package. A "common package" build is
// the channel's review build: it starts players with a large wallet so every
// shop screen can be reached at once. Shipped builds leave it off.
namespace DefaultNamespace::ChannelPackage
{

inline constexpr bool cCommonPackage = false;

} // namespace DefaultNamespace::ChannelPackage
