#!/usr/bin/perl
# Expands the demo backend's run-time placeholders in a template read from standard input:
#   @HOST@             host:port of the backend (env HOST)
#   @NOW@              the reference time in seconds (env NOW, default now)
#   @AT(spec)@         seconds since 1970 of a time relative to NOW
#   @LOCAL(spec)@      the same time as local "yyyy-MM-dd HH:mm:ss"
#   @RFC2822(spec)@    the same time as "Wed, 23 Dec 2026 06:00:00 +0000"
#   @W3C(spec)@        the same time as "2026-12-23T06:00:00.000Z"
# spec is [+-]N followed by s, m, h or d; "d" may be followed by @HH:MM for that local time of
# the day; an "h" spec is rounded up to the next quarter hour so shows start at plain times.
use strict;
use warnings;
use POSIX qw(strftime mktime floor);

my $now = $ENV{NOW} || time;
my $host = $ENV{HOST} // '';

sub at {
    my ($spec) = @_;
    $spec =~ /^([+-]\d+)([smhd])(?:@(\d\d):(\d\d))?$/ or die "bad time spec: $spec\n";
    my ($n, $unit, $hh, $mm) = ($1, $2, $3, $4);
    if ($unit eq 'd' && defined $hh) {
        my @t = localtime($now);
        return mktime(0, $mm, $hh, $t[3] + $n, $t[4], $t[5], 0, 0, -1);
    }
    my %size = (s => 1, m => 60, h => 3600, d => 86400);
    my $t = $now + $n * $size{$unit};
    return $unit eq 'h' ? 900 * POSIX::ceil($t / 900) : $t;
}

while (my $line = <STDIN>) {
    $line =~ s/\@HOST\@/$host/g;
    $line =~ s/\@NOW\@/$now/g;
    $line =~ s/\@AT\(([^)]*)\)\@/at($1)/ge;
    $line =~ s/\@LOCAL\(([^)]*)\)\@/strftime("%Y-%m-%d %H:%M:%S", localtime(at($1)))/ge;
    $line =~ s/\@RFC2822\(([^)]*)\)\@/strftime("%a, %d %b %Y %H:%M:%S +0000", gmtime(at($1)))/ge;
    $line =~ s/\@W3C\(([^)]*)\)\@/strftime("%Y-%m-%dT%H:%M:%S.000Z", gmtime(at($1)))/ge;
    print $line;
}
