#pragma once

namespace buttonbar
{
class BarraPulsanti;
}

namespace project
{

// The width a picture-button bar needs so that no word of its captions or
// of its title is cut: its designed width, or more where a language has a
// longer word (captions wrap between words only). With `righeIntere` each
// caption fits on one line.
int LarghezzaBarra(const buttonbar::BarraPulsanti& barra, bool righeIntere = false);

} // namespace project
