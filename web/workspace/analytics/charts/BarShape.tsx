// A bar drawn as a plain path. Recharts' own bar measures its outline in the
// page once it is drawn, a forced layout for every bar.
export interface BarShapeProps {
  x?: number;
  y?: number;
  width?: number;
  height?: number;
  fill?: string;
}

const RADIUS = 4;

export function BarShape({ x = 0, y = 0, width = 0, height = 0, fill }: BarShapeProps) {
  if (width <= 0 || height <= 0) return null;
  const r = Math.min(RADIUS, width / 2, height);
  const d = `M${x},${y + height}V${y + r}Q${x},${y} ${x + r},${y}H${x + width - r}Q${x + width},${y} ${x + width},${y + r}V${y + height}Z`;
  return <path className="analytics-bar" d={d} fill={fill} />;
}
