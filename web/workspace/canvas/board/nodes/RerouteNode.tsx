import { memo } from 'react';
import { NodeHandles } from './NodeHandles';

/** A 24 px circle that gathers edges on their way to a crowded target. */
export const RerouteNode = memo(function RerouteNode() {
  return (
    <div className="reroute-node">
      <NodeHandles />
    </div>
  );
});
