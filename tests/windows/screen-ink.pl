#!/usr/bin/perl
# Reads an X screen dump (xwd) and prints where pixels of one colour stand on it:
#   screen-ink.pl yellow|cream <dump.xwd
# prints "left top right bottom first", the box around every row and column that holds at least
# MANY such pixels, and the height of the first band of such rows (the first line of a text).
# yellow: the title's colour; cream: the window's, which the settings panel is filled with.
use strict;
use warnings;

my %like = (
    yellow => sub { $_[0] > 220 && $_[1] > 220 && $_[2] < 60 },
    cream  => sub { abs($_[0] - 255) <= 2 && abs($_[1] - 251) <= 2 && abs($_[2] - 240) <= 2 },
);
my $colour = $like{ $ARGV[0] // '' } or die "usage: screen-ink.pl yellow|cream <dump.xwd\n";
my $many = 3;

binmode STDIN;
local $/;
my $dump = <STDIN>;
# The header's fields are 32-bit, most significant byte first, whatever the pixels' order.
my @header = unpack('N25', $dump);
my ($header_size, $width, $height, $byte_order, $bytes_per_line, $colours) = @header[0, 4, 5, 7, 12, 19];
$header[11] == 32 or die "screen-ink.pl: 32-bit pixels expected, not $header[11]\n";
my $pixels = $header_size + 12 * $colours;

my @rows = (0) x $height;
my @columns = (0) x $width;
for my $y (0 .. $height - 1) {
    my @row = unpack(($byte_order ? 'N' : 'V') . $width, substr($dump, $pixels + $y * $bytes_per_line, 4 * $width));
    for my $x (0 .. $width - 1) {
        my $pixel = $row[$x];
        next unless $colour->(($pixel >> 16) & 255, ($pixel >> 8) & 255, $pixel & 255);
        ++$rows[$y];
        ++$columns[$x];
    }
}
my @inked_rows = grep { $rows[$_] >= $many } 0 .. $height - 1;
my @inked_columns = grep { $columns[$_] >= $many } 0 .. $width - 1;
@inked_rows && @inked_columns or die "screen-ink.pl: no $ARGV[0] on the screen\n";
my $first = 0;
++$first while $inked_rows[0] + $first < $height && $rows[ $inked_rows[0] + $first ] >= $many;
print join(' ', $inked_columns[0], $inked_rows[0], $inked_columns[-1], $inked_rows[-1], $first), "\n";
