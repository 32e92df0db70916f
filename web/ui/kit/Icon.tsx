// The phone screens' icon set: 54 names drawn with lucide's 24 × 24 icons.
import {
  AlignCenter, AlignJustify, AlignLeft, AlignRight, BarChart3, Bell, Bold, Book, BookOpen, Bot, Check, ChevronDown,
  ChevronLeft, ChevronRight, ChevronUp, Clock, Columns3, Download, Ellipsis, Filter, Flame, GanttChart, Gem, Globe,
  Grid3x3, GripVertical, Heading, Home, Italic, LayoutDashboard, Link, List, MapPin, MessageSquare, Minus, Palette,
  Pen, PenLine, Pin, Plus, Quote, RefreshCw, Scroll, Search, Settings, SlidersHorizontal, Sparkles, Strikethrough,
  Target, Type, Underline, User, Workflow, X, type LucideIcon,
} from 'lucide-react';
import type { CSSProperties } from 'react';
import { themeIconStroke } from './iconStroke';

export const ICONS = {
  dashboard: LayoutDashboard,
  home: Home,
  editor: PenLine,
  codex: BookOpen,
  canvas: Workflow,
  more: Ellipsis,
  plus: Plus,
  close: X,
  check: Check,
  search: Search,
  filter: Filter,
  refresh: RefreshCw,
  download: Download,
  link: Link,
  drag: GripVertical,
  minus: Minus,
  chevL: ChevronLeft,
  chevR: ChevronRight,
  chevD: ChevronDown,
  chevU: ChevronUp,
  list: List,
  board: Columns3,
  timeline: GanttChart,
  chart: BarChart3,
  book: Book,
  pen: Pen,
  type: Type,
  bold: Bold,
  italic: Italic,
  underline: Underline,
  strikethrough: Strikethrough,
  heading: Heading,
  alignL: AlignLeft,
  alignC: AlignCenter,
  alignR: AlignRight,
  alignJ: AlignJustify,
  quote: Quote,
  comment: MessageSquare,
  spark: Sparkles,
  ai: Bot,
  flame: Flame,
  target: Target,
  pin: Pin,
  user: User,
  clock: Clock,
  globe: Globe,
  bell: Bell,
  settings: Settings,
  palette: Palette,
  sliders: SlidersHorizontal,
  location: MapPin,
  gem: Gem,
  scroll: Scroll,
  grid: Grid3x3,
} satisfies Record<string, LucideIcon>;

export type IconName = keyof typeof ICONS;

export interface IconProps {
  name: string;
  size?: number;
  c?: string;
  sw?: number;
  fill?: string;
  style?: CSSProperties;
  className?: string;
}

export function Icon({ name, size = 22, c = 'currentColor', sw = 1.7, fill = 'none', style, className }: IconProps) {
  const Drawing = Object.prototype.hasOwnProperty.call(ICONS, name) ? ICONS[name as IconName] : undefined;
  if (!Drawing) return null;
  return (
    <Drawing
      size={size}
      color={c}
      strokeWidth={sw}
      fill={fill}
      strokeLinecap="round"
      strokeLinejoin="round"
      className={className}
      aria-hidden="true"
      style={{ flex: '0 0 auto', display: 'block', ...style }}
    />
  );
}

export interface ThemedIconProps {
  Icon: LucideIcon;
  strokeWidth?: number;
  size?: number;
  className?: string;
}

/** A lucide icon at the given stroke, else the applied theme's icon stroke, else 1.5. */
export function ThemedIcon({ Icon: Drawing, strokeWidth, ...rest }: ThemedIconProps) {
  return <Drawing strokeWidth={strokeWidth ?? themeIconStroke()} {...rest} />;
}
