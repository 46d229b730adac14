#!/usr/bin/perl
# The allocations (malloc, calloc, realloc; operator new calls malloc) in a callgrind dump, each second: `allocations.pl SECONDS FILE`.
use strict;
use warnings;

my ($seconds, $file) = @ARGV;
my (%name, $callee, $calls);
open(my $dump, '<', $file) or die "allocations.pl: $file: $!\n";
while (<$dump>) {
    # Names are given once, with their number, and later by the number alone.
    if (/^(c?)fn=\((\d+)\)(?: (.*))?$/) {
        $name{$2} = $3 if defined $3;
        $callee = $name{$2} if $1;
    } elsif (/^calls=(\d+)/) {
        my $count = $1;
        $calls += $count if defined $callee && $callee =~ /^(?:malloc|calloc|realloc)$/;
    }
}
printf "allocations_per_tick %.1f\n", ($calls // 0) / $seconds;
